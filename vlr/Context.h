// The SDK context: one render device, its parameters, output and scene.
#pragma once

#include <cstdint>

#include "vlr/ContextObject.h"

namespace vlr {

class Plugin;
class FrameBuffer;
class Scene;

class Context : public ContextObject<void*> {
public:
    // Makes a context for the device of `creationFlags` with the plug-in active.
    Context(const Plugin& plugin, const char* cachePath, std::uint32_t creationFlags);
    Context(Context&&) noexcept = default;

    // One render pass into the colour output; on failure the renderer's
    // words on what failed, where it has them, are logged beside the error.
    void render();
    // Writes the passes accumulated in `source` so far into `destination`.
    void resolveFrameBuffer(FrameBuffer& source, FrameBuffer& destination);
    // Makes `frameBuffer` the colour output.
    void setAOV(FrameBuffer& frameBuffer);
    void detachAOV();
    void setParameter1f(const char* name, float value);
    void setParameter1u(const char* name, std::uint32_t value);
    void setScene(Scene& scene);

    // The device the context was made for.
    std::uint32_t m_creationFlags;
};

}  // namespace vlr
