// What every path of one pass shares: the scene, its lights, the camera and
// the settings.
#pragma once

#include <embree3/rtcore.h>

#include <atomic>
#include <cstdint>

#include "RayOffsets.h"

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
    RayOffsets offsets{RayOffsets::kDefaultEpsilon};
    bool anyTransparent = false;
    // Russian roulette from this many bounces on, for paths whose
    // throughput has fallen below rouletteThroughput.
    unsigned rouletteDepth = 3;
    float rouletteThroughput = 1.f;
    // One point, spot or directional light per shading point, picked by
    // power, instead of all of them.
    bool oneDeltaLight = false;
    // Light paths traced this pass (0: none); camera paths weigh their
    // next-event estimates against them (LightPathWeights.h).
    float lightPaths = 0.f;
    // Rays start within this of the origin (every coordinate), where Embree
    // takes them in the world and in every mesh's space
    // (EmbreeScene::checkRange). A ray beyond it is not traced: it counts as
    // a miss, and is counted in `raysRefused`.
    float rayReach = 0.f;
    std::atomic<uint64_t>* raysRefused = nullptr;
};

}  // namespace vlrsdk::trace
