// Render control, the image hand-over and the window's file actions.
#include <mutex>
#include <string>

#include "protk/ProAdvancedRenderer.h"
#include "protk/ProApplication.h"
#include "vlr/Assert.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Log.h"
#include "vlr_creo/Plugin.h"
#include "vlr_creo/SaveFileDialog.h"
#include "vlr_creo/TextConversion.h"
#include "vlr_creo/Window.h"

namespace vlr_creo {

namespace {

std::unique_ptr<vlr::RendererThreaded> makeRendererThreaded(const vlr::RendererSettings& settings)
{
    if (!plugin.m_renderPlugin) throw std::runtime_error("The render core is not registered");
    auto renderer = std::make_unique<vlr::RendererThreaded>(*plugin.m_renderPlugin, settings);
    // Rendering past the batch limit would only change the image that the
    // batch end saves.
    renderer->setIterationLimit(plugin.m_options.m_maxIterationsCount);
    return renderer;
}

}  // namespace

std::unique_ptr<vlr::RendererThreaded> Window::makeRenderer()
{
    try {
        std::unique_ptr<vlr::RendererThreaded> renderer = makeRendererThreaded(m_settings);
        m_settingsFromFile = false;
        return renderer;
    } catch (const std::exception& e) {
        if (!m_settingsFromFile) throw;
        // Settings that passed every check may still suit no renderer (a
        // device that fails to start): rendering must not stay disabled
        // until the user deletes the file.
        logError("No renderer can be made from the render settings " + toUtf8String(settingsFilePath()) +
                 " (" + e.what() + "); the defaults are used");
    }
    useDefaultSettings();
    return makeRendererThreaded(m_settings);
}

void Window::initRenderer(int bufferFormatHint)
{
    m_bufferFormatHint = bufferFormatHint;
    // Made before the old one goes: a failure leaves the old one in place.
    std::unique_ptr<vlr::RendererThreaded> renderer = makeRenderer();
    m_viewPortRenderer = std::move(renderer);
    m_creoFrameBuffer.resize(static_cast<int>(m_viewPortRenderer->width()),
                             static_cast<int>(m_viewPortRenderer->height()));
}

void Window::recreateRenderer()
{
    if (!m_viewPortRenderer) return;
    const bool wasStarted = m_viewPortRenderer->m_started;
    std::unique_ptr<vlr::RendererThreaded> renderer = makeRenderer();
    m_viewPortRenderer = std::move(renderer);
    m_creoFrameBuffer.resize(static_cast<int>(m_viewPortRenderer->width()),
                             static_cast<int>(m_viewPortRenderer->height()));
    // Texture paths set in the material editor become images and nodes
    // before the new renderer sees the materials.
    m_scene.convertTextureOverrides();
    m_viewPortRenderer->update(m_scene);
    if (wasStarted) m_viewPortRenderer->start();
}

void Window::startRender()
{
    void* handle = nullptr;
    // The host initialises the window as a renderer inside this call when
    // it is not one yet.
    checkProStatus(ProTkAdvancedRendererSet(1, m_id, &handle));
    if (!m_handle) m_handle.set(handle);
    renderer("A start").start();
}

void Window::stopRender()
{
    if (!m_viewPortRenderer || !m_viewPortRenderer->m_started) return;
    VLR_ASSERT(m_handle);
    void* handle = nullptr;
    checkProStatus(ProTkAdvancedRendererSet(0, m_id, &handle));
    m_handle.set(handle);
    m_viewPortRenderer->stop();
}

void Window::enableRendering(int enable)
{
    vlr::RendererThreaded& target = renderer("Enabling rendering");
    if (enable == 1)
        target.start();
    else
        target.stop();
}

void Window::getImage(char** image, int* pixelFormat, int* third, int* fourth)
{
    VLR_ASSERT(image != nullptr && pixelFormat != nullptr && third != nullptr && fourth != nullptr);
    *image = m_creoFrameBuffer.imageBytes();
    vlr::RendererThreaded& source = renderer("An image request");
    if (m_bufferFormatHint != PRO_PIXEL_RGB)
        throw std::runtime_error("Pixel format " + std::to_string(m_bufferFormatHint) +
                                 " is not supported: images are RGB");

    // A render thread that stopped on an error renders nothing more: the
    // host hears of it once instead of waiting for frames that never come.
    const std::exception_ptr error = source.lastError();
    if (error && error != m_reportedRenderError) {
        m_reportedRenderError = error;
        std::rethrow_exception(error);
    }

    const std::uint64_t iterations = source.iterations();
    if (iterations == m_lastIterations) {
        m_displaySyncronize.wait();
        *fourth = 1;
        *third = 2;
        return;
    }
    m_lastIterations = iterations;
    {
        std::lock_guard<std::mutex> lock(source.m_frameBufferMutex);
        m_creoFrameBuffer.update(source.m_renderer.m_outputFrameBuffer);
    }
    m_displaySyncronize.wait();

    // The batch counts the iterations of the current image: a scene, view or
    // size that arrives after the start restarts it.
    if (source.imageIterations() < plugin.m_options.m_maxIterationsCount) {
        *pixelFormat = m_bufferFormatHint;
        *third = 2;
        *fourth = 1;
        return;
    }
    // Batch mode: enough iterations.
    if (!plugin.m_options.m_saveImagePath.empty()) source.saveFrameBuffer(plugin.m_options.m_saveImagePath);
    checkProStatus(ProEngineerEnd());
}

void Window::releaseImage(void** p_image, int)
{
    VLR_ASSERT(p_image != nullptr);
    VLR_ASSERT(*p_image != nullptr);
    // The bytes belong to the image converter.
    *p_image = nullptr;
}

void Window::exportGltf()
{
    if (!m_viewPortRenderer) return;
    const std::wstring path = showSaveFileDialog(L"gltf.gltf", L"*.gltf");
    if (!path.empty()) m_viewPortRenderer->exportGltf(path);
}

void Window::saveViewportScreenshot()
{
    if (!m_viewPortRenderer) return;
    const std::wstring path = showSaveFileDialog(L"screenshot.png", L"*.png");
    if (!path.empty()) m_viewPortRenderer->saveFrameBuffer(path);
}

}  // namespace vlr_creo
