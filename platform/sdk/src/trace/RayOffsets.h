// Where secondary rays start and end. A point computed on a triangle lies
// off the true surface by float rounding; SurfacePoint::offset bounds how
// far, along the surface's normal, from the coordinates the point was
// computed from (the triangle's corners and the instance's transform). A
// ray that leaves the point starts that far off the surface, on the side it
// leaves to, and then one more unit in the last place away from it, so that
// it cannot find the surface again; a shadow ray stops as far short of the
// surface it aims at. The distances follow the rounding, never a fixed
// length: a 2 mm part 2 km from the origin keeps its contact shadow.
//
// The user's ray epsilon scales these distances: the default (0.02) gives
// them as they are, larger values move rays further off in proportion (0.2:
// ten times as far), smaller ones change nothing. The bound is for every
// rounding at its worst at once, yet a part in millimetres turned and
// placed 10 km out already finds itself again from a quarter of it.
//
// The rounding of a hit point is not along the normal alone: in a concave
// corner (a bolt's facet standing on a washer) a point of one surface
// within a float step of the other rounds into it, and a ray from there
// starts inside the neighbour. A ray leaving to the side the point was
// reached from therefore starts on the way back along the ray that reached
// it, a stretch known to be open, as far off the surface as ever and at
// most kWayBack times that far along the surface.
//
// A light path's ray is joined to the eye where it lands, so a start moved
// off the surface would move where it lands as well: far from the origin
// by more than a pixel, and always the same way (the light of a washer
// thrown on a bolt's facet landed as from a washer a millimetre higher).
// Light paths therefore leave a point on the line through it (leaving()),
// skipping only the stretch that rises less than the offset; they meet
// nothing nearer the surface than that (clearance()), as before.
#pragma once

#include <algorithm>

#include "Vec3.h"

namespace vlrsdk::trace {

// A ray that starts at `origin` and meets nothing before `tNear`.
struct RayStart {
    Vec3 origin;
    float tNear = 0.f;
};

struct ShadowRay {
    Vec3 origin;
    Vec3 direction;      // unit
    float length = 0.f;  // infinite towards distant lights; 0 or less: nothing to trace
};

class RayOffsets {
public:
    static constexpr float kDefaultEpsilon = 0.02f;
    // The least distance a ray starts off a surface. A plane at a
    // coordinate of 0 rounds nowhere, but Embree's test of a ray that starts
    // a denormal number off it multiplies that by the triangle's area and
    // underflows to a hit at distance 0.
    static constexpr float kLeastOffset = 1e-20f;
    // How far a ray's start may move back along the ray that found the
    // point, in offsets: far enough to leave a corner a few float steps
    // wide (a ray up to 75 degrees off the normal rises the whole offset
    // on it), near enough not to cross a small part's edge.
    static constexpr float kWayBack = 4.f;

    explicit RayOffsets(float epsilon);
    // Offsets of this scale, whatever the least the epsilon allows: for
    // tests that show what too small an offset does.
    static RayOffsets withScale(float scale);

    // The most that n float operations in a row can put a result off, as a
    // fraction of the magnitudes they work on (n units of rounding).
    static constexpr float gamma(int n)
    {
        constexpr float kUnitRoundoff = 0x1p-24f;
        return float(n) * kUnitRoundoff / (1.f - float(n) * kUnitRoundoff);
    }
    // How far the end of a ray of this length, or a point at coordinates of
    // this magnitude, may be off from where it was aimed.
    static float roundingOffset(float magnitude) { return gamma(8) * magnitude; }

    float scale() const { return m_scale; }

    // The start of a ray leaving surface point `p` (geometric normal `ng`,
    // either side; SurfacePoint::offset `offset`) along `direction`.
    // `wayBack` (SurfacePoint::wayBack) runs from `p` to where the ray that
    // found it started; zero when there was none.
    Vec3 origin(const Vec3& p, const Vec3& ng, float offset, const Vec3& direction,
                const Vec3& wayBack = Vec3(0.f)) const;
    // A ray leaving surface point `p` along `direction` (unit) on the line
    // through `p`: from `p`, skipping the stretch that rises less than
    // clearance(offset) off the surface. A ray that rises slower than one
    // in kWayBack starts part of that height straight off the surface, as
    // a long skip would cross a neighbouring facet of a curved surface.
    RayStart leaving(const Vec3& p, const Vec3& ng, float offset, const Vec3& direction) const;
    // How far off the surface a ray leaving it by origin() or leaving()
    // starts to meet anything.
    float clearance(float offset) const { return std::max(offset * m_scale, kLeastOffset); }
    // A shadow ray from surface point `p` towards a distant light.
    ShadowRay towards(const Vec3& p, const Vec3& ng, float offset, const Vec3& direction,
                      const Vec3& wayBack = Vec3(0.f)) const;
    // A shadow ray from surface point `p` to `target`: a point of a surface
    // (`targetNormal`, its `targetOffset`), which the ray stops short of by
    // that offset, or a point in space (a light, the eye: `targetNormal`
    // zero), which it stops short of by the rounding of its coordinates.
    ShadowRay between(const Vec3& p, const Vec3& ng, float offset, const Vec3& target,
                      const Vec3& targetNormal, float targetOffset, const Vec3& wayBack = Vec3(0.f)) const;

private:
    RayOffsets() = default;

    float m_scale = 1.f;
};

}  // namespace vlrsdk::trace
