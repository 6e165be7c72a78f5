/*
 * Precomputes the camera basis, image-plane size, shifts and clip planes once, then maps pixel
 * coordinates to rays. For perspective cameras it also maps points back to pixels. Invalid values
 * fall back to defaults (35 mm focal length, 36 × 24 mm sensor, unit ortho size), and without a
 * camera the transform is the identity. projectFromEye inverts generate with the same plane,
 * shifts and clip planes, and also gives the solid-angle density of a pixel.
 */
#include "CameraRays.h"

#include <cmath>
#include <limits>

#include "RayOffsets.h"
#include "Transform.h"

namespace vlrsdk::trace {

namespace {
float positiveOr(float v, float fallback)
{
    return v > 0.f && std::isfinite(v) ? v : fallback;
}
float finiteOr(float v, float fallback)
{
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

CameraRays::CameraRays(const Camera& cameraIn, bool hasCamera, int width, int height)
{
    Camera camera = cameraIn;
    if (!hasCamera) {
        camera = Camera{};
        camera.cameraToWorld = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    }
    // The camera looks along its frame's −n axis, with t as right and b as up.
    const Frame frame = rotationFrame(camera.cameraToWorld);
    m_right = frame.t;
    m_up = frame.b;
    m_forward = -frame.n;
    m_origin = matrixTranslation(camera.cameraToWorld);
    if (!isFinite(m_origin)) m_origin = Vec3(0.f);

    // Sizes of zero are treated as 1; 1920 × 1080 gives 0.5625, the ratio of plane height to plane
    // width.
    const float aspect = float(std::max(height, 1)) / float(std::max(width, 1));
    m_perspective = camera.perspective;
    if (m_perspective) {
        m_focalLength = positiveOr(camera.focalLength, 0.035f);
        m_planeWidth = positiveOr(camera.sensorWidth, 0.036f);
        // Shifts are fractions of the sensor or ortho size: a shift of 0.1 on a 0.036 width is 3.6
        // mm.
        m_shiftX = finiteOr(camera.lensShiftX, 0.f) * m_planeWidth;
        m_shiftY = finiteOr(camera.lensShiftY, 0.f) * positiveOr(camera.sensorHeight, 0.024f);
    } else {
        m_planeWidth = positiveOr(camera.orthoWidth, 1.f);
        m_shiftX = finiteOr(camera.lensShiftX, 0.f) * m_planeWidth;
        m_shiftY = finiteOr(camera.lensShiftY, 0.f) * positiveOr(camera.orthoHeight, 1.f);
    }
    m_planeHeight = m_planeWidth * aspect;
    m_nearPlane = std::max(0.f, finiteOr(camera.nearPlane, 0.f));
    // A far plane that is not beyond the near plane, or is NaN, means the range is unlimited.
    m_farPlane = camera.farPlane > m_nearPlane ? camera.farPlane : std::numeric_limits<float>::infinity();
    m_invWidth = 1.f / float(std::max(width, 1));
    m_invHeight = 1.f / float(std::max(height, 1));
}

Ray CameraRays::generate(float x, float y) const
{
    // Pixel x in [0, width] spans the plane from −w/2 to w/2, and y is flipped so that row 0 is at
    // the top; x = 960 of 1920 gives px = shiftX.
    const float px = (x * m_invWidth - 0.5f) * m_planeWidth + m_shiftX;
    const float py = (0.5f - y * m_invHeight) * m_planeHeight + m_shiftY;
    Ray ray;
    if (m_perspective) {
        const Vec3 d = m_right * px + m_up * py + m_forward * m_focalLength;
        const float len = length(d);
        ray.origin = m_origin;
        ray.direction = d / len;
        // Planes are perpendicular to the view axis: scale by 1 / cos.
        const float axial = m_focalLength / len;
        // Example: near 1 on a ray with axial factor 0.5 (60° off-axis) gives tNear 2.
        ray.tNear = m_nearPlane / axial;
        ray.tFar = m_farPlane / axial;
    } else {
        ray.origin = m_origin + m_right * px + m_up * py;
        ray.direction = m_forward;
        ray.tNear = m_nearPlane;
        ray.tFar = m_farPlane;
    }
    return ray;
}

float CameraRays::rayReach() const
{
    // Perspective rays all start at the origin.
    if (m_perspective) return maxAbsComponent(m_origin);
    // Along unit axes: at most the plane's half extent plus the shift each.
    const float reach = maxAbsComponent(m_origin) + 0.5f * m_planeWidth + std::fabs(m_shiftX) +
                        0.5f * m_planeHeight + std::fabs(m_shiftY);
    // Adds a rounding margin on top of the farthest coordinate.
    return reach + RayOffsets::roundingOffset(reach);
}

float CameraRays::pixelDensity(const Vec3& direction) const
{
    // The image plane lies at the focal length: a patch dA of it is seen
    // under dA cos^3 / f^2 steradians; a pixel is (plane width / width)
    // by (plane height / height).
    const float cosTheta = dot(direction, m_forward);
    if (!m_perspective || !(cosTheta > 0.f)) return 0.f;
    const float pixelWidth = m_planeWidth * m_invWidth, pixelHeight = m_planeHeight * m_invHeight;
    return m_focalLength * m_focalLength / (pixelWidth * pixelHeight * cosTheta * cosTheta * cosTheta);
}

bool CameraRays::project(const Vec3& point, Projection* out) const
{
    return projectFromEye(point - m_origin, out);
}

bool CameraRays::projectFromEye(const Vec3& d, Projection* out) const
{
    // Only perspective cameras project.
    if (!m_perspective) return false;
    const float axial = dot(d, m_forward);
    if (!(axial > 0.f) || axial < m_nearPlane || axial > m_farPlane) return false;
    // The inverse of generate().
    const float scale = m_focalLength / axial;
    const float px = dot(d, m_right) * scale - m_shiftX, py = dot(d, m_up) * scale - m_shiftY;
    const float x = (px / m_planeWidth + 0.5f) / m_invWidth;
    const float y = (0.5f - py / m_planeHeight) / m_invHeight;
    // Keeps only points inside the image, 0 ≤ x < width and 0 ≤ y < height.
    if (!(x >= 0.f && y >= 0.f && x < 1.f / m_invWidth && y < 1.f / m_invHeight)) return false;
    const float distance = length(d);
    if (!(distance > 0.f) || !std::isfinite(distance)) return false;
    out->x = x;
    out->y = y;
    out->distance = distance;
    // Camera rays start at the near plane: what lies before it hides nothing.
    out->openDistance = distance * (1.f - m_nearPlane / axial);
    out->toEye = -d / distance;
    out->density = pixelDensity(d / distance);
    return out->density > 0.f && std::isfinite(out->density);
}

}  // namespace vlrsdk::trace
