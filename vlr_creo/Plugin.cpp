#include "vlr_creo/Plugin.h"

#include "protk/ProAdvancedRenderer.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/HostRendererCallbacks.h"
#include "vlr_creo/LogFile.h"
#include "vlr_creo/TextConversion.h"

// Constructed when the library is loaded, in this order; destroyed at
// unload in reverse order.
vlr_creo::Plugin plugin;
const std::wstring vlr_creo::SettingsFileName = L"settings.txt";

namespace vlr_creo {

Plugin::Plugin()
    : m_options(false, 4294967295u, std::wstring(), 30, false, false, std::wstring(), std::wstring())
{
}

void Plugin::initialize(int argc, char** argv, const char*, const char*, wchar_t*)
{
    // Options first: a failure here precedes the log file and reaches only
    // the status the host gets.
    parseOptions(argc, argv);

    initLogging(m_options);

    m_renderPlugin = std::make_unique<vlr::Plugin>("Corvo64.dll");

    // The host copies the table during the call.
    const HostRendererCallbacks callbacks = hostRendererCallbacks();
    checkProStatus(ProARRendererInitialize(&callbacks));

    // The devices are probed with the shader cache as the SDK's cache
    // folder, in UTF-8 like every path handed to the SDK.
    m_devices = vlr::queryDevices(*m_renderPlugin, toUtf8String(m_options.m_shaderCachePath).c_str());
}

void Plugin::parseOptions(int argc, char** argv)
{
    m_options.parse(argc, argv);
}

}  // namespace vlr_creo
