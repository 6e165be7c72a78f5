/*
 * Registers a render-core library with the SDK and lists the devices it can run on. A device is
 * found by creating a context with its creation flag. An unsupported flag is skipped. For any
 * other flag, the name is read with that flag's info key, and the context is released before the
 * next flag is tried.
 */
#include "vlr/Plugin.h"

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

#include "vlr/Assert.h"
#include "vlr/ContextObject.h"
#include "vlr/Error.h"
#include "vlrsdk/vlr.h"

namespace vlr {

Plugin::Plugin(const std::string& libraryName) : m_libraryName(libraryName), m_id(-1)
{
    VLR_ASSERT(!libraryName.empty());
    m_id = vlrRegisterPlugin(m_libraryName.c_str());
    // The SDK returns -1 for a library it cannot register; any other value is kept as the id.
    if (m_id == -1) throw std::runtime_error("Can't load library \"" + m_libraryName + "\"");
}

namespace {

// Pairs the flag used to create a context for one device with the info key that reads that
// device's name back.
struct DeviceProbe {
    unsigned creationFlag;
    unsigned nameInfoKey;
};

// The CPU (the default device) first, then the GPUs.
const std::array<DeviceProbe, 17>& deviceProbes()
{
    static const std::array<DeviceProbe, 17> probes = {{
        {0x10, 0x12B},
        {0x1, 0x127},
        {0x2, 0x128},
        {0x4, 0x129},
        {0x8, 0x12A},
        {0x40, 0x12C},
        {0x80, 0x12D},
        {0x100, 0x12E},
        {0x200, 0x12F},
        {0x800, 0x142},
        {0x1000, 0x143},
        {0x2000, 0x144},
        {0x4000, 0x145},
        {0x8000, 0x146},
        {0x10000, 0x147},
        {0x20000, 0x148},
        {0x40000, 0x149},
    }};
    return probes;
}

}  // namespace

DeviceMap queryDevices(const Plugin& plugin, const char* cachePath)
{
    DeviceMap devices;
    const int pluginIds[] = {plugin.id()};
    for (const DeviceProbe& probe : deviceProbes()) {
        // One context is created per probe, with this plugin as its only plugin, so each probe
        // tests one device in isolation.
        void* handle = nullptr;
        const int status =
            vlrCreateContext(VLR_API_VERSION, pluginIds, 1, probe.creationFlag, nullptr, cachePath, &handle);
        // Only VLR_ERROR_UNSUPPORTED means the device is absent; any other failing status ends the
        // whole query.
        if (status == VLR_ERROR_UNSUPPORTED) continue;
        checkStatus(status);
        ContextObject<void*> context(handle);

        std::size_t size = 0;
        // A first call with no buffer asks only for the name's size.
        checkStatus(vlrContextGetInfo(context.handle(), probe.nameInfoKey, 0, nullptr, &size));
        // A device that reports a zero-length name is left out of the map, even though its context
        // was created.
        if (size != 0) {
            // One extra zeroed byte ensures the name is terminated. std::string then stops at the
            // first NUL, so trailing zeros are dropped.
            std::vector<char> name(size + 1, '\0');
            std::size_t written = 0;
            checkStatus(
                vlrContextGetInfo(context.handle(), probe.nameInfoKey, name.size(), name.data(), &written));
            devices.emplace(static_cast<int>(probe.creationFlag), std::string(name.data()));
        }
        context.reset(nullptr);
    }
    return devices;
}

}  // namespace vlr
