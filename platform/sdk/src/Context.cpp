/*
 * Holds one context's device flag, plug-in ids, render settings, scene and colour output, and runs
 * render passes into that output. render snapshots the scene, or uses an empty snapshot without
 * one, and makes the path tracer on the first pass. It counts the pass on the frame buffer even
 * when the tracer throws. resolve is static and turns a source buffer's accumulation into a
 * destination buffer's pixels. The two setParameter overloads route by name and report a known
 * name given with the wrong type apart from an unknown name.
 */
#include "Context.h"

#include <algorithm>
#include <cmath>

#include "DeviceTable.h"
#include "StatusError.h"
#include "vlrsdk/vlr.h"

namespace vlrsdk {

Context::Context(unsigned deviceFlag, std::vector<int> pluginIds)
    : Object(ObjectKind::Context, std::make_shared<ContextLock>()),
      m_deviceFlag(deviceFlag),
      m_pluginIds(std::move(pluginIds)),
      m_activePlugin(m_pluginIds.empty() ? -1 : m_pluginIds.front())
{
}

Context::~Context() = default;

void Context::setActivePlugin(int id)
{
    // A linear search over the ids given at creation, so only one of those can become active.
    require(std::find(m_pluginIds.begin(), m_pluginIds.end(), id) != m_pluginIds.end(),
            VLR_ERROR_INVALID_PARAMETER, "plug-in not given to the context");
    m_activePlugin = id;
}

void Context::setParameter(const std::string& name, unsigned value)
{
    if (name == "preview") {
        // Any non-zero value counts as true, so 2 turns preview on just as 1 does.
        m_settings.preview = value != 0;
    } else if (name == "maxRecursion") {
        m_settings.maxRecursion = value;
    } else if (name == "texturecompression") {
        m_textureCompression = value != 0;
    } else if (name == "raycastepsilon") {
        // The name is known but only through the float overload, so the type error is raised
        // rather than the unknown-name error.
        throw StatusError(VLR_ERROR_INVALID_PARAMETER_TYPE, "raycastepsilon is a float");
    } else {
        throw StatusError(VLR_ERROR_INVALID_PARAMETER, "unknown context parameter");
    }
}

void Context::setParameter(const std::string& name, float value)
{
    if (name == "raycastepsilon") {
        require(std::isfinite(value) && value >= 0.f, VLR_ERROR_INVALID_PARAMETER,
                "ray epsilon must be finite and not negative");
        m_settings.rayEpsilon = value;
    } else if (name == "preview" || name == "maxRecursion" || name == "texturecompression") {
        throw StatusError(VLR_ERROR_INVALID_PARAMETER_TYPE, "parameter is unsigned");
    } else {
        throw StatusError(VLR_ERROR_INVALID_PARAMETER, "unknown context parameter");
    }
}

std::string Context::info(unsigned key)
{
    const auto flag = DeviceTable::flagOfNameKey(key);
    require(flag.has_value(), VLR_ERROR_INVALID_PARAMETER, "unknown context info key");
    const DeviceTable& devices = DeviceTable::instance();
    // A known key whose device is not offered yields an empty string, not an error.
    return devices.isOffered(*flag) ? devices.name(*flag) : std::string();
}

void Context::setOutput(unsigned output, std::shared_ptr<FrameBuffer> frameBuffer)
{
    require(output == VLR_AOV_COLOR, VLR_ERROR_INVALID_PARAMETER, "only the colour output exists");
    m_colorOutput = std::move(frameBuffer);
}

void Context::render()
{
    require(m_colorOutput != nullptr, VLR_ERROR_INVALID_PARAMETER, "no colour output attached");
    // A zero-pixel output gets no pass and no passAdded call, so its pass count is left unchanged.
    if (m_colorOutput->pixelCount() == 0) return;
    // The snapshot is taken per pass, so scene edits made between passes show up in the next one.
    const trace::SceneSnapshot snapshot = m_scene ? m_scene->snapshot() : trace::SceneSnapshot{};
    if (!m_tracer) m_tracer = std::make_unique<trace::PathTracer>();
    try {
        m_tracer->renderPass(snapshot, m_settings, m_colorOutput->accumulation());
    } catch (...) {
        // A pass that fails once done (rays it could not trace) is counted
        // all the same: the average must follow it.
        m_colorOutput->passAdded();
        throw;
    }
    m_colorOutput->passAdded();
}

void Context::resolve(const FrameBuffer& source, FrameBuffer& destination, bool displayReady)
{
    require(source.width() == destination.width() && source.height() == destination.height(),
            VLR_ERROR_INVALID_PARAMETER, "frame buffers differ in size");
    std::vector<float>& pixels = destination.resolveTarget();
    const trace::Accumulation& accumulation = source.accumulation();
    // With no passes yet, or when displayReady is false, the plain average is written instead of
    // the tracer's display resolve.
    if (accumulation.passes > 0 && displayReady) {
        trace::PathTracer::resolve(accumulation, pixels.data());
    } else {
        FrameBuffer::writeAverage(accumulation, pixels.data());
    }
}

}  // namespace vlrsdk
