#include "vlr_creo/Plugin.h"

#include <stdexcept>
#include <vector>

#include <boost/log/core.hpp>
#include <boost/log/trivial.hpp>

#include "protk/ProAdvancedRenderer.h"
#include "protk/ProWindow.h"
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
    // The logging core and logger are made on first use. Made here, they
    // outlive this object, so render threads that the windows join at
    // unload can still log while they end.
    boost::log::core::get();
    boost::log::trivial::logger::get();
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

    m_ribbon.reset();
    m_ribbon = std::make_unique<Ribbon>(this);

    // The devices are probed with the shader cache as the SDK's cache
    // folder, in UTF-8 like every path handed to the SDK.
    m_devices = vlr::queryDevices(*m_renderPlugin, toUtf8String(m_options.m_shaderCachePath).c_str());

    if (!loadMaterialsLibrary(m_materialsLibrary)) throw std::runtime_error("Can't load material library");

    // What fails here is logged inside callWindow and does not fail the
    // start-up.
    if (m_options.m_startRender) callWindow(nullptr, &Window::startRender);
}

void Plugin::parseOptions(int argc, char** argv)
{
    m_options.parse(argc, argv);
}

Window* Plugin::currentWindow()
{
    const int id = currentWindowId();
    releaseWindowsTheHostClosed(id);
    auto found = m_windows.findById(id);
    if (found == m_windows.end()) found = m_windows.addWindow(id);
    return found->get();
}

void Plugin::startRender() noexcept
{
    callWindow(nullptr, &Window::startRender);
}

void Plugin::stopRender() noexcept
{
    guarded([&] {
        const int id = currentWindowId();
        if (m_windows.findById(id) == m_windows.end()) return;
        callWindow(nullptr, &Window::stopRender);
    });
}

void Plugin::openViewPortSettings() noexcept
{
    guarded([&] {
        currentWindow();
        callWindow(nullptr, &Window::openViewPortSettings);
    });
}

void Plugin::openMaterialEditor() noexcept
{
    callWindow(nullptr, &Window::openMaterialEditor);
}

void Plugin::assignMaterial() noexcept
{
    callWindow(nullptr, &Window::assignMaterial);
}

void Plugin::exportGltf() noexcept
{
    callWindow(nullptr, &Window::exportGltf);
}

void Plugin::saveViewportScreenshot() noexcept
{
    callWindow(nullptr, &Window::saveViewportScreenshot);
}

Window* Plugin::windowForHandle(void* handle)
{
    const auto known = m_windows.findByHandle(handle);
    if (known != m_windows.end()) return known->get();
    // The host's first call for a renderer comes while its window is the
    // current one, whose Window is waiting for its handle.
    const int id = currentWindowId();
    releaseWindowsTheHostClosed(id);
    const auto current = m_windows.findById(id);
    if (current == m_windows.end())
        throw std::runtime_error("Unknown renderer handle: window " + std::to_string(id) +
                                 " has no renderer window");
    if ((*current)->handle())
        throw std::runtime_error("Unknown renderer handle: window " + std::to_string(id) +
                                 " already has another one");
    (*current)->setHandle(handle);
    return current->get();
}

void Plugin::releaseWindowsTheHostClosed(int currentId)
{
    std::vector<int> closed;
    for (const auto& window : m_windows.windows()) {
        if (window->handle() || !window->viewPortRenderer() || window->id() == currentId) continue;
        // Repainting is the one question about a window the host answers
        // with "not found" once it has closed it.
        if (ProWindowRepaint(window->id()) == PRO_TK_E_NOT_FOUND) closed.push_back(window->id());
    }
    for (const int id : closed) m_windows.removeWindow(id);
}

}  // namespace vlr_creo
