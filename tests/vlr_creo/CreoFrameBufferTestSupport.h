// Frames with chosen float pixels for the image-conversion tests: a real
// system-memory frame buffer of the renderer layer (made in the SDK
// stand-in) whose copy is replaced by the given pixels.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "vlr/Context.h"
#include "vlr/FrameBufferSysmem.h"
#include "vlr/Plugin.h"
#include "vlrsdk/vlr_testing.h"

namespace frame_test {

class FrameFactory {
public:
    FrameFactory()
    {
        vlrTestReset();
        vlrTestSetCallLogEnabled(0);
        m_plugin = std::make_unique<vlr::Plugin>("Corvo64.dll");
        m_context = std::make_unique<vlr::Context>(*m_plugin, "", 16);
    }
    ~FrameFactory()
    {
        m_context.reset();
        vlrTestReset();
    }

    // rgba holds 4 floats per pixel, row after row, the frame's first row first.
    std::unique_ptr<vlr::FrameBufferSysmem> make(std::uint32_t width, std::uint32_t height,
                                                 const std::vector<float>& rgba)
    {
        auto frame = std::make_unique<vlr::FrameBufferSysmem>(*m_context, width, height);
        fill(*frame, rgba);
        return frame;
    }

    // Replaces the frame's pixels, keeping its size.
    static void fill(vlr::FrameBufferSysmem& frame, const std::vector<float>& rgba)
    {
        vlr::FrameBufferSysmem::Replacement replacement = frame.prepareResize(frame.width(), frame.height());
        if (replacement.buffer.size() != rgba.size() * sizeof(float)) throw std::logic_error("pixel count");
        std::memcpy(replacement.buffer.data(), rgba.data(), replacement.buffer.size());
        frame.commitResize(std::move(replacement));
    }

private:
    std::unique_ptr<vlr::Plugin> m_plugin;
    std::unique_ptr<vlr::Context> m_context;
};

}  // namespace frame_test
