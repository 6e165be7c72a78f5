// Where the host's camera looks from: the file's camera, or a view that
// frames the whole model.
#pragma once

#include <tiny_gltf.h>

#include "Transform.h"
#include "creo_host/Scene.h"

namespace vlr_host {

// A sphere around the model, in host units (millimetres).
struct BoundingSphere {
    Vector3 centre{0.0, 0.0, 0.0};
    double radius = 0.0;
};

// The vertical opening angle of the framing view, degrees.
constexpr double kFramingFieldOfView = 40.0;

// A perspective view from the front, right and above (+X, +Y, +Z of a
// Y-up model) whose opening holds the whole sphere in the window.
creo_host::View framingView(const BoundingSphere& sphere, int width, int height);

// The view of a glTF camera placed by a world transform in millimetres; it
// looks at the point on its axis nearest to the sphere's centre.
creo_host::View cameraView(const tinygltf::Camera& camera, const Transform& world,
                           const BoundingSphere& sphere, int width, int height);

// The view with clip distances that hold the whole sphere, as the CAD host
// sets them from the model's extent: the far one just past its farthest
// point, the near one just short of its nearest (or a small part of the
// far one when the eye is inside it). An empty sphere keeps the view's.
creo_host::View clippedToModel(const creo_host::View& view, const BoundingSphere& sphere);

}  // namespace vlr_host
