// Accounting of the meshes alive, whoever holds them: the shape that was
// made with one, the scenes it is attached to, a pass or export under way
// and the tracer's acceleration structures. Lets tests see geometry that
// stays alive after its handle was deleted.
#pragma once

#include <cstddef>

#include "trace/TraceScene.h"

namespace vlrsdk {

class LiveGeometry {
public:
    // The mesh, shared; counted until its last holder lets go.
    static trace::MeshPtr share(trace::Mesh&& mesh);
    static std::size_t meshCount();
    // Vertex and index bytes of the meshes alive.
    static std::size_t bytes();
};

}  // namespace vlrsdk
