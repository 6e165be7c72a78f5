// The renderer stand-in's path tracer: one per SDK context. Keeps its Embree
// scenes between passes and re-commits only what changed in the snapshot.
#pragma once

#include <memory>

#include "trace/TraceScene.h"

namespace vlrsdk::trace {

class PathTracer {
public:
    PathTracer();
    ~PathTracer();
    PathTracer(const PathTracer&) = delete;
    PathTracer& operator=(const PathTracer&) = delete;

    // Adds one sample per pixel of the snapshot to `accumulation` and counts
    // the pass. The pass index seeds the samples, so the same scene and the
    // same number of passes give the same sum.
    void renderPass(const SceneSnapshot& scene, const RenderSettings& settings,
                    Accumulation& accumulation);

    // Writes the display-ready image (average of the passes through the
    // display transform; alpha 1) as RGBA floats into `rgba`.
    static void resolve(const Accumulation& accumulation, float* rgba);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace vlrsdk::trace
