// Where the host's camera looks from: the file's camera, or a view that
// frames the whole model.
#pragma once

#include <optional>
#include <string>

#include <tiny_gltf.h>

#include "RendererPrecision.h"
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
// Y-up model) whose opening holds the whole sphere in the window. A model
// so small that the usual opening would bring the eye within the
// renderer's near plane is framed from just beyond it by a narrower view;
// one the narrow side of a tall or wide window would frame only from
// beyond the renderer's reach (millimetres from the origin on each axis),
// from within it by a wider view.
creo_host::View framingView(const BoundingSphere& sphere, int width, int height,
                            double reach = kRendererRayReach);

// The view of a glTF camera placed by a world transform in millimetres; it
// looks at the point on its axis nearest to the sphere's centre.
creo_host::View cameraView(const tinygltf::Camera& camera, const Transform& world,
                           const BoundingSphere& sphere, int width, int height);

// Why the view of a file's camera cannot show the model, if it cannot:
// the model lies within the renderer's near plane of it, or the renderer's
// float step at the camera (or, for a perspective camera, at its distance
// to the model) is too coarse for the width it frames at the model, and
// coarser than at the model itself, where a framing view would look from.
std::optional<std::string> fileCameraProblem(const creo_host::View& view, const BoundingSphere& sphere);

// The view with clip distances that hold the whole sphere, as the CAD host
// sets them from the model's extent: the far one just past its farthest
// point, the near one just short of its nearest (or a small part of the
// far one when the eye is inside it). An empty sphere keeps the view's.
creo_host::View clippedToModel(const creo_host::View& view, const BoundingSphere& sphere);

}  // namespace vlr_host
