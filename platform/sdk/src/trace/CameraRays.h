// Primary rays of the snapshot's camera.
//
// Perspective: the image plane lies at the focal length in front of the
// eye. The sensor width spans the image width; the vertical extent follows
// the image's aspect ratio (sensorWidth x height / width), so the sensor's
// own height only scales the vertical lens shift. Lens shifts are fractions
// of the sensor width (x) and height (y). Orthographic: the same rule with
// the ortho width in place of the sensor width and the ortho height for the
// vertical shift. Near and far planes are distances along the view axis.
#pragma once

#include "TraceScene.h"
#include "Vec3.h"

namespace vlrsdk::trace {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit
    float tNear = 0.f;
    float tFar = 0.f;
};

class CameraRays {
public:
    CameraRays(const Camera& camera, bool hasCamera, int width, int height);

    // Ray through image position (x, y) in pixels, (0, 0) the top-left corner.
    Ray generate(float x, float y) const;

    bool perspective() const { return m_perspective; }

    // Perspective only: image area in square pixels per steradian of
    // directions around `direction` (unit, from the eye). A camera ray's
    // direction has this density, as the pixel position is uniform.
    float pixelDensity(const Vec3& direction) const;

    // Where a point appears in the image, for paths traced from the
    // lights. False for points outside the image, behind the eye or
    // outside the near and far planes, and for orthographic cameras.
    struct Projection {
        float x = 0.f, y = 0.f;    // image position in pixels
        Vec3 toEye;                // unit, from the point to the eye
        float distance = 0.f;      // from the point to the eye
        float openDistance = 0.f;  // from the point to the near plane, along the same line
        float density = 0.f;       // pixelDensity() of the direction
    };
    bool project(const Vec3& point, Projection* out) const;
    // The same for the point at `fromEye` from the eye, which keeps the
    // digits a far point's own coordinates lose (EmbreeScene::pointFrom).
    bool projectFromEye(const Vec3& fromEye, Projection* out) const;
    const Vec3& eye() const { return m_origin; }
    // How far from the origin (every coordinate) a ray of generate() may
    // start: the eye, or anywhere on an orthographic camera's plane.
    float rayReach() const;

private:
    bool m_perspective = true;
    Vec3 m_origin;
    Vec3 m_right, m_up, m_forward;
    float m_planeWidth = 1.f, m_planeHeight = 1.f;  // image plane extent
    float m_shiftX = 0.f, m_shiftY = 0.f;
    float m_focalLength = 1.f;
    float m_nearPlane = 0.f, m_farPlane = 1e30f;
    float m_invWidth = 1.f, m_invHeight = 1.f;
};

}  // namespace vlrsdk::trace
