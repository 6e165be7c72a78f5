// Counts the render passes in the image of the renderer behind the add-in,
// for the progress display and the final report. The host itself cannot see
// the add-in's iteration count; the renderer stand-in's call log shows
// every pass, resolve, clear and image save. Each poll takes the calls it
// has read out of the log, so the log stays short however long the render
// runs. When the add-in runs on another renderer the counter is unavailable
// and the progress shows frames and time only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vlr_host {

class RenderPassCounter {
public:
    // Looks for the renderer the add-in loaded and switches its call log on.
    RenderPassCounter();
    RenderPassCounter(const RenderPassCounter&) = delete;
    RenderPassCounter& operator=(const RenderPassCounter&) = delete;

    bool available() const { return m_callCount != nullptr; }

    // Reads the calls made since the last poll.
    void poll();
    // Passes in the image the renderer last resolved for display.
    std::uint64_t passesShown() const { return m_resolved; }
    // Passes in the image last saved to a file, if one was.
    std::optional<std::uint64_t> passesSaved() const { return m_saved; }
    // How often the image started again from no passes (its frame buffer
    // made or cleared): a new scene, a new renderer, a restarted render.
    std::uint64_t restarts() const { return m_restarts; }

private:
    using CallCount = std::size_t (*)();
    using CallAt = std::size_t (*)(std::size_t, char*, std::size_t);
    using DropCalls = void (*)(std::size_t);

    CallCount m_callCount = nullptr;
    CallAt m_callAt = nullptr;
    DropCalls m_dropCalls = nullptr;
    std::uint64_t m_accumulated = 0;
    std::uint64_t m_resolved = 0;
    std::optional<std::uint64_t> m_saved;
    std::uint64_t m_restarts = 0;
};

}  // namespace vlr_host
