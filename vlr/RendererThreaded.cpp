#include "vlr/RendererThreaded.h"

#include <chrono>
#include <ostream>
#include <system_error>

#include "vlr/DataScene.h"
#include "vlr/LogRecord.h"

namespace vlr {

RendererThreaded::RendererThreaded(const Plugin& plugin, const RendererSettings& settings)
    : m_renderer(plugin, settings)
{
}

namespace {

void logStop(boost::log::trivial::severity_level severity, const char* prefix,
             const std::exception_ptr& error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        logRecord(severity, [&](std::ostream& out) { out << prefix << e.what(); });
    } catch (...) {
    }
}

}  // namespace

RendererThreaded::~RendererThreaded()
{
    try {
        stop();
        if (const std::exception_ptr error = dropError())
            logStop(boost::log::trivial::error, "Rendering stopped: ", error);
    } catch (const std::exception& e) {
        logRecord(boost::log::trivial::error,
                  [&](std::ostream& out) { out << "Render thread could not be stopped: " << e.what(); });
    }
}

void RendererThreaded::start()
{
    if (m_started) {
        // The loop ends by itself only on an error, which it files last.
        if (!lastError()) return;
        m_thread.join();
        m_started = false;
    }
    // A thread that failed before the host asked for an image (a shortage
    // that a later start no longer meets, say) failed no image it showed.
    if (const std::exception_ptr error = dropError())
        logStop(boost::log::trivial::warning, "Rendering had stopped and starts again: ", error);
    {
        std::lock_guard<std::mutex> lock(m_frameBufferMutex);
        m_iterations = 0;
        m_imageIterations = 0;
    }
    {
        std::lock_guard<std::mutex> lock(m_renderMutex);
        m_running = true;
    }
    try {
        m_thread = std::thread(&RendererThreaded::renderLoop, this);
    } catch (const std::system_error& e) {
        // Not started: a later start tries again.
        std::lock_guard<std::mutex> lock(m_renderMutex);
        m_running = false;
        throw std::system_error(e.code(), "cannot start the render thread");
    }
    m_started = true;
}

void RendererThreaded::stop()
{
    if (!m_started) return;
    {
        const auto lock = lockRenderForHost();
        m_running = false;
    }
    if (m_thread.joinable()) m_thread.join();
    m_started = false;
}

void RendererThreaded::update(const DataScene& scene)
{
    const auto renderLock = lockRenderForHost();
    m_renderer.update(scene);
    // The copy step reads the revisions that the clear resets.
    std::lock_guard<std::mutex> frameBufferLock(m_frameBufferMutex);
    m_renderer.clearFrameBuffers();
    restartImage();
}

void RendererThreaded::restartImage()
{
    m_imageRestarted = true;
    m_imageIterations = 0;
    ++m_imageGeneration;
}

void RendererThreaded::updateCamera(const DataScene& scene)
{
    std::lock_guard<std::mutex> lock(m_cameraMutex);
    m_camera = scene.camera;
    m_scale = scene.scale;
    m_cameraChanged = true;
}

bool RendererThreaded::resizeFrameBuffer(std::uint32_t width, std::uint32_t height)
{
    const auto renderLock = lockRenderForHost();
    std::lock_guard<std::mutex> frameBufferLock(m_frameBufferMutex);
    const bool resized = m_renderer.resizeFrameBuffer(width, height);
    // The new buffers are cleared: the image starts again.
    if (resized) restartImage();
    return resized;
}

void RendererThreaded::setIterationLimit(std::uint64_t limit)
{
    std::lock_guard<std::mutex> lock(m_frameBufferMutex);
    m_iterationLimit = limit;
}

// Saving and exporting read SDK objects that a pass writes: they wait for
// the pass in progress like every other use of the context.
void RendererThreaded::saveFrameBuffer(const std::wstring& path)
{
    const auto renderLock = lockRenderForHost();
    std::lock_guard<std::mutex> frameBufferLock(m_frameBufferMutex);
    m_renderer.m_outputFrameBuffer.saveToFile(path);
}

void RendererThreaded::exportGltf(const std::wstring& path)
{
    const auto renderLock = lockRenderForHost();
    std::lock_guard<std::mutex> frameBufferLock(m_frameBufferMutex);
    m_renderer.exportGltf(path);
}

std::uint64_t RendererThreaded::iterations()
{
    std::lock_guard<std::mutex> lock(m_frameBufferMutex);
    return m_iterations;
}

std::uint64_t RendererThreaded::imageIterations()
{
    std::lock_guard<std::mutex> lock(m_frameBufferMutex);
    return m_imageIterations;
}

std::uint64_t RendererThreaded::frameSerial()
{
    std::lock_guard<std::mutex> lock(m_frameBufferMutex);
    return m_frameSerial;
}

std::uint32_t RendererThreaded::width()
{
    std::lock_guard<std::mutex> lock(m_frameBufferMutex);
    return m_renderer.m_outputFrameBuffer.width();
}

std::uint32_t RendererThreaded::height()
{
    std::lock_guard<std::mutex> lock(m_frameBufferMutex);
    return m_renderer.m_outputFrameBuffer.height();
}

std::exception_ptr RendererThreaded::lastError()
{
    std::lock_guard<std::mutex> lock(m_frameBufferMutex);
    return m_error;
}

std::exception_ptr RendererThreaded::takeError()
{
    std::lock_guard<std::mutex> lock(m_frameBufferMutex);
    if (m_errorTaken) return nullptr;
    m_errorTaken = m_error != nullptr;
    return m_error;
}

std::exception_ptr RendererThreaded::dropError()
{
    std::lock_guard<std::mutex> lock(m_frameBufferMutex);
    std::exception_ptr untaken = m_errorTaken ? nullptr : m_error;
    m_error = nullptr;
    m_errorTaken = false;
    return untaken;
}

// Nothing may leave the thread function: an exception there would end the
// host's process. The loop stops and keeps the error for the host side,
// which logs it when it reports it.
void RendererThreaded::renderLoop() noexcept
{
    try {
        runCycles();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        {
            std::lock_guard<std::mutex> lock(m_renderMutex);
            m_running = false;
        }
        std::lock_guard<std::mutex> lock(m_frameBufferMutex);
        m_error = error;
        m_errorTaken = false;
    }
}

std::unique_lock<std::mutex> RendererThreaded::lockRenderForHost()
{
    m_hostWaiting.fetch_add(1);
    std::unique_lock<std::mutex> lock(m_renderMutex);
    m_hostWaiting.fetch_sub(1);
    return lock;
}

void RendererThreaded::yieldToHost()
{
    while (m_hostWaiting.load() > 0) std::this_thread::yield();
}

// True while the image holds the requested iterations and neither a camera
// nor a restart of the image waits.
bool RendererThreaded::holdAtLimit()
{
    {
        std::lock_guard<std::mutex> lock(m_frameBufferMutex);
        if (m_imageIterations < m_iterationLimit) return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_renderMutex);
        if (m_imageRestarted) return false;
    }
    std::lock_guard<std::mutex> lock(m_cameraMutex);
    return !m_cameraChanged;
}

void RendererThreaded::runCycles()
{
    bool running = true;
    while (running) {
        if (holdAtLimit()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::lock_guard<std::mutex> lock(m_renderMutex);
            running = m_running;
            continue;
        }
        bool cameraTaken = false;
        DataCamera camera;
        double scale = 0.0;
        {
            std::lock_guard<std::mutex> lock(m_cameraMutex);
            if (m_cameraChanged) {
                camera = m_camera;
                scale = m_scale;
                m_cameraChanged = false;
                cameraTaken = true;
            }
        }
        bool restarted = cameraTaken;
        std::uint64_t generation = 0;
        yieldToHost();
        {
            std::lock_guard<std::mutex> lock(m_renderMutex);
            if (cameraTaken) {
                m_renderer.clearFrameBuffers();
                m_renderer.updateCamera(camera, scale);
            }
            restarted = restarted || m_imageRestarted;
            m_imageRestarted = false;
            generation = m_imageGeneration;
            running = m_running;
            m_renderer.render();
        }
        // The pass after a camera change or a new scene starts from cleared
        // buffers and resolves nothing yet: a second pass brings the image out.
        if (restarted) {
            yieldToHost();
            std::lock_guard<std::mutex> lock(m_renderMutex);
            running = m_running;
            m_renderer.render();
        }
        {
            std::lock_guard<std::mutex> lock(m_frameBufferMutex);
            ++m_iterations;
            // The host restarted the image after this cycle's first pass:
            // the output holds nothing of the new image yet. The restart
            // makes the next cycle render it.
            if (generation != m_imageGeneration) continue;
            m_renderer.updateFrameBuffer();
            // The image was cleared: its count starts again.
            if (restarted) m_imageIterations = 0;
            ++m_imageIterations;
            ++m_frameSerial;
        }
    }
}

}  // namespace vlr
