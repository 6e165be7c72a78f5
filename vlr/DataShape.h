// One mesh of the scene, or one model: a node that groups meshes and has no
// geometry of its own. Both live in the scene's shape map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vlr/CoreMaps.h"
#include "vlr/Matrix4x4.h"
#include "vlr/VectorTypes.h"

namespace vlr {

struct DataShape {
    std::vector<Float3> vertecies;
    std::vector<Float3> normals;
    std::vector<Float2> uvs;
    // Three corners per triangle; one index selects position, normal and
    // texture coordinate alike.
    std::vector<std::int32_t> indices;
    Matrix4x4 transform;
    bool transpose = true;
    // Key of a material node or, failing that, of an uber material.
    std::wstring materialName;
    bool visible = true;
    // The host's own matrix of the owning model and the parent's key; kept
    // for the host side, not sent to the renderer.
    Matrix4x4 localTransform;
    bool localTranspose = true;
    std::wstring parentName;

    void apply(Shape& target) const;
};

Shape createShape(Context& context, const DataShape& shape);

}  // namespace vlr
