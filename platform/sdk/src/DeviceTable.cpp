/*
 * Keeps the process-wide list of device creation flags, each with the info key under which its
 * name is reported, along with which flags are offered and each device's name. The static lookups
 * read only the constant table. The offered mask and the names are guarded by one mutex, and reset
 * restores the CPU-only offering with default names.
 */
#include "DeviceTable.h"

#include <cstdio>

#include <tbb/info.h>

namespace vlrsdk {

namespace {

struct DeviceKey {
    unsigned flag;
    unsigned nameKey;
};

// Each entry pairs one single-bit creation flag with its name info key. allDeviceFlags ORs the
// flags together, and every lookup scans the entries linearly.
constexpr DeviceKey kDevices[] = {
    {0x10, 0x12B},   {0x1, 0x127},    {0x2, 0x128},     {0x4, 0x129},     {0x8, 0x12A},     {0x40, 0x12C},
    {0x80, 0x12D},   {0x100, 0x12E},  {0x200, 0x12F},   {0x800, 0x142},   {0x1000, 0x143},  {0x2000, 0x144},
    {0x4000, 0x145}, {0x8000, 0x146}, {0x10000, 0x147}, {0x20000, 0x148}, {0x40000, 0x149},
};

std::string defaultName(unsigned flag)
{
    if (flag == DeviceTable::kCpuFlag) {
        // The CPU name carries TBB's default concurrency: "CPU (Embree, 8 threads)" where that
        // concurrency is 8.
        return "CPU (Embree, " + std::to_string(tbb::info::default_concurrency()) + " threads)";
    }
    char text[40];
    // Other devices get a hex name, so 0x800 becomes "Virtual device 0x800"; 40 bytes holds any
    // unsigned value.
    std::snprintf(text, sizeof text, "Virtual device 0x%X", flag);
    return text;
}

}  // namespace

DeviceTable& DeviceTable::instance()
{
    // Never destroyed: like the library it stands for, it serves its
    // clients until the process ends, their static destructors included.
    static DeviceTable* const table = new DeviceTable;
    return *table;
}

DeviceTable::DeviceTable()
{
    reset();
}

bool DeviceTable::isDeviceFlag(unsigned flag)
{
    for (const DeviceKey& device : kDevices) {
        if (device.flag == flag) return true;
    }
    return false;
}

unsigned DeviceTable::allDeviceFlags()
{
    unsigned mask = 0;
    for (const DeviceKey& device : kDevices) mask |= device.flag;
    return mask;
}

std::optional<unsigned> DeviceTable::flagOfNameKey(unsigned infoKey)
{
    for (const DeviceKey& device : kDevices) {
        if (device.nameKey == infoKey) return device.flag;
    }
    return std::nullopt;
}

bool DeviceTable::isOffered(unsigned flag) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // A mask of several bits is never offered, even when each of its bits is, because isDeviceFlag
    // demands an exact table flag.
    return isDeviceFlag(flag) && (m_offered & flag) != 0;
}

std::string DeviceTable::name(unsigned flag) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto it = m_names.find(flag);
    // After reset every table flag has a name, so only non-device flags come back empty.
    return it == m_names.end() ? std::string() : it->second;
}

void DeviceTable::setOffered(unsigned mask)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Bits outside the table are dropped: setOffered(0x10 | 0x400) keeps only 0x10, since 0x400 is
    // no table flag.
    m_offered = mask & allDeviceFlags();
}

void DeviceTable::setName(unsigned flag, const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Names for non-device flags are ignored without an error.
    if (isDeviceFlag(flag)) m_names[flag] = name;
}

void DeviceTable::reset()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_offered = kCpuFlag;
    m_names.clear();
    // Rebuilt under the lock together with the offered mask, so a reader never sees the CPU
    // offered without its default name.
    for (const DeviceKey& device : kDevices) m_names[device.flag] = defaultName(device.flag);
}

}  // namespace vlrsdk
