// The add-in's one global object: its start-up options, the registered
// render core and the render devices. The host's start-up entry runs
// initialize once; everything later reaches the add-in through it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "vlr/Plugin.h"
#include "vlr_creo/PluginOptions.h"

namespace vlr_creo {

class Plugin {
public:
    // Default options and the default working directory; never throws, as
    // it runs while the library is loaded.
    Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // The start-up sequence; uses argc and argv only and reports every
    // failure by throwing. A failed step leaves the earlier steps' effects.
    void initialize(int argc, char** argv, const char* version, const char* build,
                    wchar_t* errorText);

    // Start-up arguments into m_options (see PluginOptions::parse).
    void parseOptions(int argc, char** argv);

    PluginOptions m_options;
    std::unique_ptr<vlr::Plugin> m_renderPlugin;
    std::map<int, std::string> m_devices;  // device creation flag to name
};

// File name of the per-user render settings in the working directory.
extern const std::wstring SettingsFileName;

}  // namespace vlr_creo

// The add-in's global object, exported under this name.
extern vlr_creo::Plugin plugin;
