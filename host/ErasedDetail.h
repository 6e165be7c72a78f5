// What of a model's detail the renderer's single-precision numbers erase
// where the model lies: the renderer rounds every vertex, hit point and
// ray start to the float step of its coordinates, so a part or gap a few
// steps across at its place loses its shape, closes or leaks light.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "Transform.h"

namespace vlr_host {

class ErasedDetail {
public:
    // A triangle of the model as placed, corners in millimetres.
    void addTriangle(const Vector3& a, const Vector3& b, const Vector3& c);

    // What a user is told where a tenth or more of the model's triangles
    // have a side shorter than the rounding's reach at their place: where
    // the detail is, the model has its triangles, and their sides are the
    // size of its parts, gaps and walls.
    std::optional<std::string> warning() const;

private:
    std::size_t m_triangles = 0;
    std::size_t m_erased = 0;
    // Of the triangles erased: the farthest coordinate from the origin and
    // the size of detail lost there, millimetres.
    double m_farthest = 0.0;
    double m_lostSize = 0.0;
};

}  // namespace vlr_host
