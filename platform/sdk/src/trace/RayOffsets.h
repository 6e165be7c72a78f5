// Where secondary rays start and end. A point computed on a triangle lies
// off the true surface by float rounding, in proportion to the magnitude of
// the coordinates it was computed from (SurfacePoint::offset); a ray that
// leaves it starts that far off the surface, on the side it leaves to, so
// that it cannot find the surface again, and a shadow ray stops as far short
// of the surface it aims at. The distances follow the model's size and its
// distance from the origin, never a fixed length: a 5 mm part casts its
// shadow and a floor 5 mm behind glass is seen, in metres or kilometres.
//
// The user's ray epsilon scales these distances: the default (0.02) gives
// them as they are, larger values move rays further off in proportion (0.2:
// ten times as far), smaller ones closer, down to kLeastScale of them, the
// least that still clears the rounding.
#pragma once

#include "Vec3.h"

namespace vlrsdk::trace {

struct ShadowRay {
    Vec3 origin;
    Vec3 direction;      // unit
    float length = 0.f;  // infinite towards distant lights; 0 or less: nothing to trace
};

class RayOffsets {
public:
    static constexpr float kDefaultEpsilon = 0.02f;
    static constexpr float kLeastScale = 0.125f;

    explicit RayOffsets(float epsilon);

    // The least distance off a surface that float rounding cannot undo, at
    // coordinates of this magnitude (the largest absolute coordinate the
    // point was computed from): a few units in the last place.
    static float roundingOffset(float magnitude) { return 0x1p-18f * magnitude; }

    float scale() const { return m_scale; }

    // The start of a ray leaving surface point `p` (geometric normal `ng`,
    // either side; SurfacePoint::offset `offset`) along `direction`.
    Vec3 origin(const Vec3& p, const Vec3& ng, float offset, const Vec3& direction) const;
    // A shadow ray from surface point `p` towards a distant light.
    ShadowRay towards(const Vec3& p, const Vec3& ng, float offset, const Vec3& direction) const;
    // A shadow ray from surface point `p` to `target`: a point of a surface
    // (`targetNormal`, its `targetOffset`), which the ray stops short of by
    // that offset, or a point in space (a light, the eye: `targetNormal`
    // zero), which it stops short of by the rounding of its coordinates.
    ShadowRay between(const Vec3& p, const Vec3& ng, float offset, const Vec3& target,
                      const Vec3& targetNormal, float targetOffset) const;

private:
    float m_scale;
};

}  // namespace vlrsdk::trace
