// The renderer stand-in's path tracer: one per SDK context. Keeps its Embree
// scenes between passes and re-commits only what changed in the snapshot.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "TraceScene.h"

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
    void renderPass(const SceneSnapshot& scene, const RenderSettings& settings, Accumulation& accumulation);

    // Writes the display-ready image (average of the passes through the
    // display transform; alpha 1) as RGBA floats into `rgba`.
    static void resolve(const Accumulation& accumulation, float* rgba);

    // Writes the average of the passes, linear radiance without the display
    // transform (alpha 1), as RGBA floats into `rgba`.
    static void average(const Accumulation& accumulation, float* rgba);

    // Drops what was built for a scene that no longer exists. Scenes not
    // rendered for a while are dropped anyway (only a few are kept).
    void forgetScene(uint64_t sceneId);

    // The rays a pass traces, for measuring Embree alone on exactly them:
    // per 16x16 tile (row by row), in the order the tile traced them.
    struct RecordedRay {
        float origin[3];
        float direction[3];
        float tNear, tFar;
        bool shadow;  // an occlusion query
    };
    struct RayRecording {
        int tileSize = 0;
        std::vector<std::vector<RecordedRay>> tiles;
    };
    // Records the rays of the passes that follow into `recording` (each
    // pass replaces what the one before recorded); null stops recording.
    void recordRays(RayRecording* recording);

    struct Statistics {
        double sceneUpdateSeconds = 0.0;  // bringing the Embree scene and lights in step
        double renderSeconds = 0.0;       // tracing the pass
        uint64_t rays = 0;                // camera, bounce and shadow rays of the pass
        // Rays not traced (counted as misses): starting beyond where the
        // pass's rays can start, or not finite. None in a sound scene.
        uint64_t raysRefused = 0;
        int64_t embreeBytes = 0;  // memory Embree holds for this tracer now
    };
    const Statistics& lastPassStatistics() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace vlrsdk::trace
