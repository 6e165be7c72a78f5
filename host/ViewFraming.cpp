#include "ViewFraming.h"

#include <algorithm>
#include <cmath>

namespace vlr_host {

namespace {

constexpr double kPi = 3.14159265358979323846;

double radians(double degrees)
{
    return degrees * kPi / 180.0;
}

}  // namespace

creo_host::View framingView(const BoundingSphere& sphere, int width, int height)
{
    const double radius = sphere.radius > 0.0 ? sphere.radius : 100.0;
    const double aspect = static_cast<double>(width) / height;
    const double halfVertical = radians(kFramingFieldOfView) / 2.0;
    const double halfHorizontal = std::atan(std::tan(halfVertical) * aspect);
    // A little room around the sphere.
    const double distance = 1.05 * radius / std::sin(std::min(halfVertical, halfHorizontal));
    const Vector3 towardsEye = normalized({0.6, 0.5, 1.0});
    const Vector3 eye = sphere.centre + towardsEye * distance;
    return creo_host::lookAtView(eye, sphere.centre, {0.0, 1.0, 0.0}, width, height,
                                 PRO_AR_PROJECTION_PERSPECTIVE, kFramingFieldOfView);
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
