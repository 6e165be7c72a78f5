// Registration of the render core with the SDK, and the devices it offers.
#pragma once

#include <map>
#include <string>

namespace vlr {

// The registered render-core library. Registration is never undone.
class Plugin {
public:
    // Throws std::runtime_error when the SDK cannot register the library.
    explicit Plugin(const std::string& libraryName);

    const std::string& libraryName() const { return m_libraryName; }
    // The SDK's id of the registered library.
    int id() const { return m_id; }

private:
    std::string m_libraryName;
    int m_id;
};

// Device creation flag to device name, ordered by flag.
using DeviceMap = std::map<int, std::string>;

// Probes every known device by making a context for it; devices the SDK does
// not support are left out. Throws vlr::Error on any other SDK failure.
DeviceMap queryDevices(const Plugin& plugin, const char* cachePath);

}  // namespace vlr
