// A render context: one device, the render settings, the scene to render
// and the colour output that render passes accumulate into. Each context
// has its own path tracer and its own lock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FrameBuffer.h"
#include "Object.h"
#include "Scene.h"
#include "trace/PathTracer.h"
#include "trace/TraceScene.h"

namespace vlrsdk {

class Context : public Object {
public:
    Context(unsigned deviceFlag, std::vector<int> pluginIds);
    ~Context() override;

    unsigned deviceFlag() const { return m_deviceFlag; }
    // VLR_ERROR_INVALID_PARAMETER unless the id was given at creation.
    void setActivePlugin(int id);

    // "preview", "maxRecursion", "texturecompression" (unsigned) and
    // "raycastepsilon" (float); VLR_ERROR_INVALID_PARAMETER for other names,
    // VLR_ERROR_INVALID_PARAMETER_TYPE for a known name of the other type.
    void setParameter(const std::string& name, unsigned value);
    void setParameter(const std::string& name, float value);
    const trace::RenderSettings& renderSettings() const { return m_settings; }

    // The device name reported under an info key: the name of the key's
    // device when the stand-in offers it, else empty. Unknown keys are
    // VLR_ERROR_INVALID_PARAMETER.
    static std::string info(unsigned key);

    void setScene(std::shared_ptr<Scene> scene) { m_scene = std::move(scene); }
    const std::shared_ptr<Scene>& scene() const { return m_scene; }
    // Output 0 is the colour; null detaches it.
    void setOutput(unsigned output, std::shared_ptr<FrameBuffer> frameBuffer);

    // One pass of the current scene (the background without one) into the
    // colour output; VLR_ERROR_INVALID_PARAMETER without an output.
    void render();
    // Why the latest pass failed, in words; empty when it succeeded.
    void noteFailure(std::string why) { m_lastFailure = std::move(why); }
    const std::string& lastFailure() const { return m_lastFailure; }

    // The image of `source`'s passes so far into `destination`'s pixels:
    // display-ready, or the plain average. Sizes must match.
    static void resolve(const FrameBuffer& source, FrameBuffer& destination, bool displayReady);

private:
    unsigned m_deviceFlag;
    std::vector<int> m_pluginIds;
    int m_activePlugin;
    trace::RenderSettings m_settings;
    bool m_textureCompression = false;  // accepted; textures are kept uncompressed
    std::shared_ptr<Scene> m_scene;
    std::shared_ptr<FrameBuffer> m_colorOutput;
    std::unique_ptr<trace::PathTracer> m_tracer;  // made at the first pass
    std::string m_lastFailure;
};

}  // namespace vlrsdk
