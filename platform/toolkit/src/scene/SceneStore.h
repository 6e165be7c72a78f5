// The scene the headless host pushes to renderers: the projection and clip
// distances of each renderer's window and the host lights. Light handles are the
// addresses of the records kept here; every query looks its handle up first,
// so a stale or foreign handle is refused rather than read.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "host/RecordTable.h"
#include "protk_testing/ProSceneTesting.h"

namespace protk {

struct HostLight {
    ProTestLight values{};  // its text pointers are not kept
    std::wstring name;
    std::wstring hdriPath;
};

// Model units; what the host's view reports until a view sets them.
struct ClipDistances {
    double nearClip = 1.0;
    double farClip = 100000.0;
};

class SceneStore {
public:
    ProARLight addLight(HostLight light);
    // Copies, so the calls read them without holding the lock.
    std::optional<HostLight> light(ProARLight handle);

    void setProjection(void* renderer, int projectionType);
    std::optional<int> projection(void* renderer);
    void setClipDistances(void* renderer, ClipDistances clip);
    ClipDistances clipDistances(void* renderer);

    void reset();

private:
    std::mutex m_mutex;
    RecordTable<HostLight> m_lights;
    std::unordered_map<const void*, int> m_projections;
    std::unordered_map<const void*, ClipDistances> m_clipDistances;
};

}  // namespace protk
