#include "ViewFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "NumberText.h"
#include "RendererPrecision.h"

namespace vlr_host {

namespace {

constexpr double kPi = 3.14159265358979323846;

double radians(double degrees)
{
    return degrees * kPi / 180.0;
}

// A little room around the sphere in the framing view.
constexpr double kFramingRoom = 1.05;
// How far beyond the near plane the framing view keeps a small model:
// half as far again, so that no rounding brings it within, and the eye
// stays in the binade of floats just beyond the near plane (1e-6 lies
// between 2^-20 and 2^-19), where the renderer's numbers are finest.
constexpr double kNearPlaneRoom = 1.5;
// How far within the renderer's reach the framing view keeps its eye: by
// more than the rounding of the eye to single precision.
constexpr double kReachRoom = 0.999;

}  // namespace

creo_host::View framingView(const BoundingSphere& sphere, int width, int height, double reach)
{
    const double radius = sphere.radius > 0.0 ? sphere.radius : 100.0;
    const double aspect = static_cast<double>(width) / height;
    double halfVertical = radians(kFramingFieldOfView) / 2.0;
    const double halfHorizontal = std::atan(std::tan(halfVertical) * aspect);
    const double halfNarrower = std::min(halfVertical, halfHorizontal);
    double distance = kFramingRoom * radius / std::sin(halfNarrower);
    // The renderer shows nothing nearer to the eye than its near plane: a
    // model too small to be framed from beyond it at the usual angle keeps
    // the eye beyond it and a narrower view frames it as wide.
    const double nearest = radius + kNearPlaneRoom * kRendererNearPlane;
    const Vector3 towardsEye = normalized({0.6, 0.5, 1.0});
    // The narrow side of a tall or wide window frames the model only from
    // far off (the distance grows as 1 / sin of its half-angle): an eye
    // the renderer cannot start rays from stays within its reach, and a
    // wider view frames the model as wide there.
    double farthest = std::numeric_limits<double>::infinity();
    for (int axis = 0; axis < 3; ++axis)
        farthest = std::min(
            farthest, (kReachRoom * std::min(reach, kRendererRayReach) - std::abs(sphere.centre[axis])) /
                          std::abs(towardsEye[axis]));
    if (distance < nearest || distance > farthest) {
        distance = distance < nearest ? nearest : farthest;
        const double narrowed = std::asin(std::min(1.0, kFramingRoom * radius / distance));
        halfVertical = halfVertical <= halfHorizontal ? narrowed : std::atan(std::tan(narrowed) / aspect);
    }
    const Vector3 eye = sphere.centre + towardsEye * distance;
    return creo_host::lookAtView(eye, sphere.centre, {0.0, 1.0, 0.0}, width, height,
                                 PRO_AR_PROJECTION_PERSPECTIVE, 2.0 * halfVertical * 180.0 / kPi);
}

creo_host::View cameraView(const tinygltf::Camera& camera, const Transform& world,
                           const BoundingSphere& sphere, int width, int height)
{
    const Vector3 eye = world.applyToPoint({0.0, 0.0, 0.0});
    const Vector3 forward = normalized(world.applyToDirection({0.0, 0.0, -1.0}));
    const Vector3 up = normalized(world.applyToDirection({0.0, 1.0, 0.0}));
    const double along = dot(sphere.centre - eye, forward);
    const Vector3 target = eye + forward * (along > 1.0 ? along : 1000.0);
    if (camera.type == "orthographic") {
        const double visibleHeight = 2.0 * std::abs(camera.orthographic.ymag) * 1000.0;
        return creo_host::lookAtView(eye, target, up, width, height, PRO_AR_PROJECTION_ORTHOGRAPHIC, 45.0,
                                     visibleHeight > 0.0 ? visibleHeight : 1000.0);
    }
    double fieldOfView = camera.perspective.yfov * 180.0 / kPi;
    if (!(fieldOfView > 0.0 && fieldOfView < 180.0)) fieldOfView = kFramingFieldOfView;
    return creo_host::lookAtView(eye, target, up, width, height, PRO_AR_PROJECTION_PERSPECTIVE, fieldOfView);
}

std::optional<std::string> fileCameraProblem(const creo_host::View& view, const BoundingSphere& sphere)
{
    if (!(sphere.radius > 0.0)) return std::nullopt;
    const Vector3 eye{view.view[12], view.view[13], view.view[14]};
    const Vector3 forward = normalized({-view.view[8], -view.view[9], -view.view[10]});
    const bool perspective = view.projectionType != PRO_AR_PROJECTION_ORTHOGRAPHIC;
    const double along = dot(sphere.centre - eye, forward);
    const double radius = sphere.radius;
    if (!(along + radius > 0.0)) return std::nullopt;  // behind the camera: not framed

    // Perspective rays start at the eye, orthographic ones on a plane
    // across the view. With the camera outside the sphere, any of it
    // nearer than the near plane is cut away; with the camera inside it,
    // the sphere tells only whether all of it is.
    const double centreDistance = perspective ? length(sphere.centre - eye) : along;
    const double nearest = centreDistance - radius, farthest = centreDistance + radius;
    if (nearest > 0.0 ? nearest < kRendererNearPlane : farthest < kRendererNearPlane)
        return "the model lies " + roundedText(std::max(nearest, 0.0)) +
               " mm from the file's camera, within the renderer's near plane (" +
               roundedText(kRendererNearPlane) + " mm), nearer than which it shows nothing";

    // The width the camera frames at the model, across the narrower side.
    const double aspect = static_cast<double>(view.width) / view.height;
    const double axisScale = length({view.view[0], view.view[1], view.view[2]});
    const double frame =
        (perspective ? 2.0 * along / view.projection[5] : 2.0 / view.projection[5] * axisScale) *
        std::min(1.0, aspect);
    if (!(frame > 0.0) || !std::isfinite(frame)) return std::nullopt;
    double farthestEye = 0.0, farthestModel = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        farthestEye = std::max(farthestEye, std::abs(eye[axis]));
        farthestModel = std::max(farthestModel, std::abs(sphere.centre[axis]) + radius);
    }
    // A perspective camera's rays meet the model at offsets from the eye
    // as long as its distance, rounded to the step there: no perspective
    // view narrower than six steps of that (about 7e-7 radians) holds.
    const double step = std::max(floatStep(farthestEye), perspective ? floatStep(along) : 0.0);
    if (frame < kRoundingSteps * step && step > floatStep(farthestModel))
        return "the file's camera lies " + roundedText(farthestEye) + " mm from the origin and frames " +
               roundedText(frame) + " mm across the model, where the renderer's numbers step by " +
               roundedText(step) + " mm: a view keeps its shape only " + roundedText(kRoundingSteps * step) +
               " mm across or more";
    return std::nullopt;
}

creo_host::View clippedToModel(const creo_host::View& view, const BoundingSphere& sphere)
{
    if (!(sphere.radius > 0.0)) return view;
    const Vector3 eye{view.view[12], view.view[13], view.view[14]};
    const double distance = length(sphere.centre - eye);
    // A little room, so the nearest and farthest points are not cut.
    const double farClip = (distance + sphere.radius) * 1.01;
    const double nearClip = std::max((distance - sphere.radius) * 0.99, farClip * 1e-5);
    if (!std::isfinite(farClip) || !(nearClip > 0.0) || !(farClip > nearClip)) return view;
    return creo_host::withClipDistances(view, nearClip, farClip);
}

}  // namespace vlr_host
