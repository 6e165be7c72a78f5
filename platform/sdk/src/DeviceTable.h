// The render devices the stand-in offers: one creation flag per device, each
// with the context info key under which its name is reported. By default
// only the CPU (flag 0x10) is offered; tests may offer others.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vlrsdk {

class DeviceTable {
public:
    static DeviceTable& instance();

    static constexpr unsigned kCpuFlag = 0x10;

    // Every flag that names a device, offered or not.
    static bool isDeviceFlag(unsigned flag);
    static unsigned allDeviceFlags();
    // The device flag whose name is reported under `infoKey`, if any.
    static std::optional<unsigned> flagOfNameKey(unsigned infoKey);

    bool isOffered(unsigned flag) const;
    std::string name(unsigned flag) const;

    void setOffered(unsigned mask);
    void setName(unsigned flag, const std::string& name);
    // Back to the CPU alone, with the default names.
    void reset();

private:
    DeviceTable();

    mutable std::mutex m_mutex;
    unsigned m_offered = kCpuFlag;
    std::map<unsigned, std::string> m_names;
};

}  // namespace vlrsdk
