// What every path of one pass shares: the scene, its lights, the camera and
// the settings.
#pragma once

#include <embree3/rtcore.h>

#include <cstdint>

namespace vlrsdk::trace {

class CameraRays;
class EmbreeScene;
class SceneLights;

struct PassContext {
    RTCScene scene = nullptr;
    const EmbreeScene* embree = nullptr;
    const SceneLights* lights = nullptr;
    const CameraRays* camera = nullptr;
    unsigned maxDepth = 0;
    float rayEpsilon = 0.f;
    bool anyTransparent = false;
    float rouletteThroughput = 1.f;
    // The first pass of an image, traced at about half the cost so the
    // image appears soon after the scene changes: one point, spot or
    // directional light per shading point, picked by power, and Russian
    // roulette by throughput from the first bounce. Both keep each pixel's
    // expectation; the pass is only noisier.
    bool quick = false;
    // Light paths traced this pass (0: none); camera paths weigh their
    // next-event estimates against them (LightPathWeights.h).
    float lightPaths = 0.f;
};

}  // namespace vlrsdk::trace
