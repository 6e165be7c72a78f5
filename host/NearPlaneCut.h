// How much of what a file's camera has in view its near plane cuts away:
// the renderer shows nothing nearer to the eye than its near plane, which
// a model scaled down through its own camera can bring most of the model
// within, though the camera lies inside the sphere around it (as over a
// floor wider than the model).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "Transform.h"
#include "creo_host/Scene.h"

namespace vlr_host {

class NearPlaneCut {
public:
    explicit NearPlaneCut(const creo_host::View& view);

    // A triangle of the model as placed, corners in millimetres: counted
    // where the camera has its centre in view.
    void addTriangle(const Vector3& a, const Vector3& b, const Vector3& c);

    // Why the camera cannot show the model, where a tenth or more of the
    // triangles it has in view lie nearer than its near plane.
    std::optional<std::string> problem() const;

private:
    Vector3 m_eye{};
    Vector3 m_right{}, m_up{}, m_forward{};
    bool m_perspective = true;
    // Perspective: the tangents of the half-angles; orthographic: the half
    // width and height, millimetres.
    double m_halfWidth = 0.0, m_halfHeight = 0.0;
    std::size_t m_inView = 0;
    std::size_t m_cut = 0;
};

}  // namespace vlr_host
