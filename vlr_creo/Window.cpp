#include "vlr_creo/Window.h"

#include <sstream>
#include <string>

#include "protk/ProWindow.h"
#include "vlr/Assert.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Log.h"
#include "vlr_creo/Plugin.h"
#include "vlr_creo/TextConversion.h"

namespace vlr_creo {

namespace {

// What the render-settings dialog lets a user choose: a file holding more
// is damaged, and values far outside (a ray epsilon of 1e300, a bounce
// count of millions) would make every renderer fail or never finish a pass.
constexpr double MaxRayEpsilon = 2.0;
constexpr std::uint32_t MinRayBounces = 1;
constexpr std::uint32_t MaxRayBounces = 64;

// Why loaded settings are out of range, or empty when every value is in it.
std::string settingsFault(const vlr::RendererSettings& settings)
{
    // The window's frames never take the file's size, but a size no window
    // can have marks the file as damaged.
    if (!vlr::Renderer::frameSizeFault(settings.width, settings.height).empty())
        return "frame size " + std::to_string(settings.width) + "x" + std::to_string(settings.height);
    // Only the devices found at start-up can be judged; without a list
    // (start-up has not probed yet) any device but none is taken.
    if (settings.creationFlags == 0 ||
        (!plugin.m_devices.empty() && plugin.m_devices.count(static_cast<int>(settings.creationFlags)) == 0))
        return "unknown device " + std::to_string(settings.creationFlags);
    if (!(settings.rayCastEpsilon >= 0.0 && settings.rayCastEpsilon <= MaxRayEpsilon)) {
        std::ostringstream text;
        text << "ray epsilon " << settings.rayCastEpsilon;
        return text.str();
    }
    if (settings.maxRecursion < MinRayBounces || settings.maxRecursion > MaxRayBounces)
        return "maximum ray bounces " + std::to_string(settings.maxRecursion);
    return std::string();
}

vlr::RendererSettings defaultSettings()
{
    return vlr::RendererSettings(16, 0.02, 8, 800, 600, std::string());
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
      m_settings(defaultSettings())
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
                // The frames take the window's size, which the first view
                // brings: the file's is the size of the window it was saved
                // from, and frames made at it would only cost memory (or fail
                // every start) until then.
                const std::uint32_t width = m_settings.width;
                const std::uint32_t height = m_settings.height;
                m_settings = settings;
                m_settings.width = width;
                m_settings.height = height;
                m_settingsFromFile = true;
                return;
            }
            logError("Render settings " + toUtf8String(path) + " are not usable (" + fault +
                     "); the defaults are used");
        }
    } catch (const std::exception& e) {
        logError("Render settings " + toUtf8String(path) + " cannot be read (" + e.what() +
                 "); the defaults are used");
    }
    useDefaultSettings();
}

void Window::useDefaultSettings()
{
    vlr::RendererSettings defaults = defaultSettings();
    defaults.width = m_settings.width;
    defaults.height = m_settings.height;
    defaults.shaderCachePath = shaderCachePath();
    m_settings = defaults;
    m_settingsFromFile = false;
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
