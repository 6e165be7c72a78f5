#include "vlr_creo/Window.h"

#include <string>

#include "protk/ProWindow.h"
#include "vlr/Assert.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Log.h"
#include "vlr_creo/Plugin.h"
#include "vlr_creo/TextConversion.h"

namespace vlr_creo {

namespace {

// Larger frames than this cannot come from a real window: a settings file
// that asks for one is damaged.
constexpr std::uint32_t MaxFrameSize = 16384;

// Why the settings cannot make a renderer, or empty when they can.
std::string settingsFault(const vlr::RendererSettings& settings)
{
    if (settings.width == 0 || settings.height == 0 || settings.width > MaxFrameSize ||
        settings.height > MaxFrameSize)
        return "frame size " + std::to_string(settings.width) + "x" + std::to_string(settings.height);
    // Only the devices found at start-up can be judged; without a list
    // (start-up has not probed yet) any device is taken.
    if (!plugin.m_devices.empty() && plugin.m_devices.count(static_cast<int>(settings.creationFlags)) == 0)
        return "unknown device " + std::to_string(settings.creationFlags);
    return std::string();
}

// The shader cache option as the SDK takes paths: UTF-8, up to the first
// zero.
std::string shaderCachePath()
{
    const std::string path = toUtf8String(plugin.m_options.m_shaderCachePath);
    return path.substr(0, path.find('\0'));
}

}  // namespace

Window::Window(int id)
    : m_id(id),
      m_handle(nullptr),
      m_materialsManager(nullptr),
      m_displaySyncronize(plugin.m_options.m_displayFrameRate),
      m_settings(16, 0.02, 8, 800, 600, std::string())
{
    loadSettings();
}

Window::~Window() = default;

boost::signals2::connection Window::connectHandleChanged(const HandleChangedSlot& slot)
{
    return m_handle.connect(slot);
}

boost::signals2::connection Window::connectClosed(const ClosedSignal::slot_type& slot)
{
    return m_closedSignal.connect(slot);
}

std::wstring Window::settingsFilePath() const
{
    return joinPath(plugin.m_options.m_workdirPath, SettingsFileName);
}

void Window::loadSettings()
{
    const std::wstring path = settingsFilePath();
    // A damaged settings file must not keep the window from rendering: it is
    // reported and the defaults stay.
    try {
        const auto [settings, loaded] = vlr::loadRendererSettings(path);
        if (loaded) {
            const std::string fault = settingsFault(settings);
            if (fault.empty()) {
                m_settings = settings;
                return;
            }
            logError("Render settings " + toUtf8String(path) + " are not usable (" + fault +
                     "); the defaults are used");
        }
    } catch (const std::exception& e) {
        logError("Render settings " + toUtf8String(path) + " cannot be read (" + e.what() +
                 "); the defaults are used");
    }
    m_settings.shaderCachePath = shaderCachePath();
}

void Window::saveSettings()
{
    vlr::saveRendererSettings(settingsFilePath(), m_settings);
}

void Window::setHandle(void* handle)
{
    VLR_ASSERT(!m_handle);
    m_handle.set(handle);
}

void Window::close()
{
    // A window the host never initialised as a renderer has nothing to stop.
    if (m_viewPortRenderer) m_viewPortRenderer->stop();
    // Last: the registry takes this window out and destroys it once the
    // signal has returned.
    m_closedSignal(this);
}

vlr::RendererThreaded& Window::renderer(const char* action)
{
    if (!m_viewPortRenderer)
        throw std::runtime_error(std::string(action) + " in window " + std::to_string(m_id) +
                                 " before the host initialised it as a renderer");
    return *m_viewPortRenderer;
}

int currentWindowId()
{
    int id = 0;
    checkProStatus(ProWindowCurrentGet(&id));
    return id;
}

}  // namespace vlr_creo
