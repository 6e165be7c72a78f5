// Runs a Renderer's passes on a thread of its own while the host's thread
// hands over scene updates, camera changes and sizes and reads the frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "vlr/DataCamera.h"
#include "vlr/Renderer.h"

namespace vlr {

class Plugin;
struct DataScene;
struct RendererSettings;

// Every public operation is for the host's thread. Lock order: render before
// frame buffer; the camera mutex is never held while another is taken.
class RendererThreaded {
public:
    // Makes the Renderer (may throw vlr::Error); starts no thread.
    RendererThreaded(const Plugin& plugin, const RendererSettings& settings);
    // Stops and joins the render thread before the Renderer goes.
    ~RendererThreaded();
    RendererThreaded(const RendererThreaded&) = delete;
    RendererThreaded& operator=(const RendererThreaded&) = delete;

    // Launches the render thread unless it runs; resets the iteration count
    // and the last error. A thread that ended on an error is joined and a
    // new one launched.
    void start();
    // Returns once the render thread has ended; nothing when none runs.
    void stop();
    // Synchronises the scene into the SDK and restarts the image, so no pass
    // of the previous scene stays blended into it; waits for the pass in
    // progress.
    void update(const DataScene& scene);
    // Hands over the scene's camera and scale; the render thread applies
    // them at the start of its next cycle.
    void updateCamera(const DataScene& scene);
    // True when the size changed (the image then restarts, as for a new
    // scene).
    bool resizeFrameBuffer(std::uint32_t width, std::uint32_t height);
    // The render thread pauses once the image holds this many iterations
    // and goes on when the image restarts (a new scene, camera or size), so
    // a batch image holds exactly the requested count.
    void setIterationLimit(std::uint64_t limit);
    void saveFrameBuffer(const std::wstring& path);
    void exportGltf(const std::wstring& path);
    // Finished cycles since the last start.
    std::uint64_t iterations();
    // Iterations in the current image: cycles since the start or since the
    // image last restarted.
    std::uint64_t imageIterations();
    // Counts the frames copied to system memory over the object's life;
    // never goes back, not even when rendering starts again, so a reader
    // can tell a new frame from one it has seen.
    std::uint64_t frameSerial();
    std::uint32_t width();
    std::uint32_t height();
    // What ended the render thread, if anything did; null otherwise.
    std::exception_ptr lastError();
    // The same, once: null afterwards until another error ends the thread.
    // The host side reports what it takes (the thread itself cannot reach
    // the host). An error nobody took concerns no image the host was shown:
    // a start that replaces it notes it as a warning, and the object's end
    // logs it as an error.
    std::exception_ptr takeError();

    // For tests: the render thread, and the mutex a render pass holds.
    const std::thread& renderThread() const { return m_thread; }
    std::mutex& renderMutex() { return m_renderMutex; }

private:
    std::thread m_thread;
    std::mutex m_renderMutex;

public:
    // The host side converts and reads the output frame buffer and the
    // device in use through it.
    Renderer m_renderer;

private:
    // Guarded by the render mutex.
    bool m_running = false;
    // A scene update restarted the image; the loop renders it like a camera
    // change. Guarded by the render mutex.
    bool m_imageRestarted = false;

public:
    // Whether rendering runs. Written by the host's thread only.
    bool m_started = false;

private:
    std::mutex m_cameraMutex;
    // The pending camera, guarded by the camera mutex.
    DataCamera m_camera;
    double m_scale = 0.001;
    bool m_cameraChanged = false;
    // Guarded by the frame-buffer mutex, like the output's system-memory copy.
    std::uint64_t m_iterations = 0;
    std::uint64_t m_imageIterations = 0;
    std::uint64_t m_iterationLimit = UINT64_MAX;
    std::uint64_t m_frameSerial = 0;
    // Changes whenever the host's thread restarts the image (a new scene or
    // size): a cycle whose passes straddle a change counts none of them.
    // Written under both the render and the frame-buffer mutex.
    std::uint64_t m_imageGeneration = 0;

public:
    // The host side holds it while it converts the output's copy.
    std::mutex m_frameBufferMutex;

private:
    // Guarded by the frame-buffer mutex.
    std::exception_ptr m_error;
    bool m_errorTaken = false;
    // Host calls waiting for the render mutex.
    std::atomic<int> m_hostWaiting{0};

    // The host's thread takes the render mutex through this, so the render
    // loop, which takes it again right after each pass, lets it in first
    // (std::mutex promises no fairness).
    std::unique_lock<std::mutex> lockRenderForHost();
    void yieldToHost();
    // Under the render and the frame-buffer mutex.
    void restartImage();
    void renderLoop() noexcept;
    // The error no one took, if any; forgets it.
    std::exception_ptr dropError();
    void runCycles();
    bool holdAtLimit();
};

}  // namespace vlr
