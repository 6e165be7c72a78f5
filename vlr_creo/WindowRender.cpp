// Render control, the image hand-over and the window's file actions.
#include <mutex>
#include <stdexcept>
#include <string>

#include "protk/ProAdvancedRenderer.h"
#include "protk/ProApplication.h"
#include "vlr/Assert.h"
#include "vlr/SaveTarget.h"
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

// Saves the frame buffer as PNG; what fails is thrown again naming the path
// and the reason. A folder, FIFO or device in the file's place is not handed
// to the renderer at all.
void saveImage(vlr::RendererThreaded& source, const std::wstring& path, const char* failure)
{
    try {
        const vlr::SaveTarget target(toUtf8String(path));
        if (!target.refusal().empty()) throw std::runtime_error(target.refusal());
        source.saveFrameBuffer(path);
    } catch (const std::exception& e) {
        throw std::runtime_error(failure + toUtf8String(path) + ": " + e.what());
    }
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
    // The host initialises a window again when it binds it again after a
    // stop: the new render thread object then takes the scene the window
    // has, since the host pushes none with the binding.
    replaceRenderer(m_viewPortRenderer != nullptr);
}

void Window::recreateRenderer()
{
    if (!m_viewPortRenderer) return;
    const bool wasStarted = m_viewPortRenderer->m_started;
    replaceRenderer(true);
    if (wasStarted) m_viewPortRenderer->start();
}

void Window::replaceRenderer(bool withScene)
{
    // Made before the old one goes: a failure leaves the old one in place.
    std::unique_ptr<vlr::RendererThreaded> renderer = makeRenderer();
    m_viewPortRenderer = std::move(renderer);
    // A new object counts its frames from 0.
    m_lastIterations = 0;
    // The host reads images of the window's size once it has shown a view.
    if (m_viewWidth > 0)
        m_creoFrameBuffer.resize(m_viewWidth, m_viewHeight);
    else
        m_creoFrameBuffer.resize(static_cast<int>(m_viewPortRenderer->width()),
                                 static_cast<int>(m_viewPortRenderer->height()));
    if (!withScene) return;
    // Texture paths set in the material editor become images and nodes
    // before the new renderer sees the materials.
    m_scene.convertTextureOverrides();
    m_viewPortRenderer->update(m_scene);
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
    // The binding is released: the host no longer calls this window by its
    // handle and may close it without a word, after which the handle's value
    // may name another window. The registry forgets it; the next binding
    // brings a handle again.
    m_handle.set(nullptr);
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
    if (const std::exception_ptr error = source.takeError()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            logError(std::string("Rendering stopped: ") + e.what());
            throw;
        }
    }

    // The host reads an image of its window's size. While the frame has
    // another size (the renderer could not take the window's; the view
    // callback reported that) it gets a blank one.
    if (source.width() != static_cast<std::uint32_t>(m_creoFrameBuffer.width()) ||
        source.height() != static_cast<std::uint32_t>(m_creoFrameBuffer.height())) {
        m_creoFrameBuffer.clear();
        m_displaySyncronize.wait();
        *pixelFormat = m_bufferFormatHint;
        *third = 2;
        *fourth = 1;
        return;
    }

    const std::uint64_t serial = source.frameSerial();
    const bool newFrame = serial != m_lastIterations;
    if (newFrame) {
        m_lastIterations = serial;
        std::lock_guard<std::mutex> lock(source.m_frameBufferMutex);
        m_creoFrameBuffer.update(source.m_renderer.m_outputFrameBuffer);
    }
    m_displaySyncronize.wait();

    // The batch counts the iterations of the current image: a scene, view or
    // size that arrives after the start restarts it.
    const bool batchEnds =
        (newFrame || m_batchEndPending) && source.imageIterations() >= plugin.m_options.m_maxIterationsCount;
    if (!batchEnds) {
        if (newFrame) *pixelFormat = m_bufferFormatHint;
        *third = 2;
        *fourth = 1;
        return;
    }
    endBatch(source);
}

void Window::endBatch(vlr::RendererThreaded& source)
{
    // Until both steps succeed: the render thread holds at the limit, so no
    // new frame would bring the batch end back.
    m_batchEndPending = true;
    const std::wstring& path = plugin.m_options.m_saveImagePath;
    if (!path.empty() && !m_batchImageSaved) {
        saveImage(source, path, "The image could not be saved to ");
        m_batchImageSaved = true;
    }
    checkProStatus(ProEngineerEnd());
    m_batchEndPending = false;
    m_batchImageSaved = false;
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
    if (!path.empty()) saveImage(*m_viewPortRenderer, path, "The screenshot could not be saved to ");
}

}  // namespace vlr_creo
