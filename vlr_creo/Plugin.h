// The add-in's one global object: its start-up options, the windows, the
// registered render core, the ribbon commands, the material templates and
// the render devices.
// The host's start-up entry runs initialize once; everything later reaches
// the add-in through it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "vlr/Plugin.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Log.h"
#include "vlr_creo/MaterialsLibrary.h"
#include "vlr_creo/PluginOptions.h"
#include "vlr_creo/Ribbon.h"
#include "vlr_creo/Window.h"
#include "vlr_creo/WindowsContainer.h"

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
    void initialize(int argc, char** argv, const char* version, const char* build, wchar_t* errorText);

    // Start-up arguments into m_options (see PluginOptions::parse).
    void parseOptions(int argc, char** argv);

    // Runs a Window member for a host callback or a ribbon action and
    // answers the host: 0, or the host status / -1 of what failed (logged);
    // 0 for every failure with ignore_render_errors. A null handle means the
    // host's current window (created when missing); an unknown handle is
    // bound to the current window's Window. Nothing leaves this call.
    template <typename... Parameters, typename... Arguments>
    int callWindow(void* handle, void (Window::*member)(Parameters...), Arguments&&... arguments) noexcept;

    // The Window of the host's current graphics window, created when missing.
    Window* currentWindow();

    // The ribbon commands' actions, on the current window. Nothing leaves
    // them: failures are logged as in callWindow.
    void startRender() noexcept;
    // Only in a window that already has a Window; creates none.
    void stopRender() noexcept;
    void openViewPortSettings() noexcept;
    void openMaterialEditor() noexcept;
    void assignMaterial() noexcept;
    void exportGltf() noexcept;
    void saveViewportScreenshot() noexcept;

    // The window registry, for tests.
    WindowsContainer& windows() { return m_windows; }

    // The windows and the dialogs read the options, the render core, the
    // templates and the devices through the global.
    PluginOptions m_options;

private:
    WindowsContainer m_windows;

public:
    std::unique_ptr<vlr::Plugin> m_renderPlugin;
    std::unique_ptr<Ribbon> m_ribbon;
    MaterialsLibrary m_materialsLibrary;
    std::map<int, std::string> m_devices;  // device creation flag to name

private:
    // The Window a renderer handle belongs to; binds an unknown handle to
    // the current window's Window.
    Window* windowForHandle(void* handle);
    // Windows the host closed after their binding was released hear of it
    // through no callback: those still holding a render thread object are
    // asked after (other than the current window) and taken out when the
    // host no longer has them.
    void releaseWindowsTheHostClosed(int currentId);
    int failureStatus(int status) const { return m_options.m_ignoreRenderErrors ? 0 : status; }
    // Runs body and answers as callWindow does: 0, or the logged failure's
    // status.
    template <typename Body>
    int guarded(Body&& body) noexcept;
};

// File name of the per-user render settings in the working directory.
extern const std::wstring SettingsFileName;

template <typename Body>
int Plugin::guarded(Body&& body) noexcept
{
    try {
        body();
        return 0;
    } catch (const CreoException& exception) {
        logException(exception);
        return failureStatus(exception.error());
    } catch (const std::exception& exception) {
        // Logged as the bytes it holds: decoding could fail here, with no
        // one left to catch it.
        logError(std::string(exception.what()));
        return failureStatus(-1);
    } catch (...) {
        logError(std::string("Unknown error"));
        return failureStatus(-1);
    }
}

template <typename... Parameters, typename... Arguments>
int Plugin::callWindow(void* handle, void (Window::*member)(Parameters...), Arguments&&... arguments) noexcept
{
    // A window that closed inside the member is destroyed once the member
    // has returned, whatever it returned with.
    struct ReleaseClosedWindows {
        WindowsContainer& windows;
        ~ReleaseClosedWindows() { windows.releaseClosedWindows(); }
    } release{m_windows};
    return guarded([&] {
        Window* window = handle ? windowForHandle(handle) : currentWindow();
        (window->*member)(std::forward<Arguments>(arguments)...);
    });
}

}  // namespace vlr_creo

// The add-in's global object, exported under this name.
[[gnu::visibility("default")]] extern vlr_creo::Plugin plugin;
