// Multiple importance sampling between the two ways the tracer finds a
// path from a point, spot or directional light to the eye: a camera path
// that samples the light at its last surface (next-event estimation), and
// a light path that is connected to the eye at its last surface.
//
// For a path x0 (the eye), x1 ... x(k-1) (surfaces), xk (the light), the
// light paths' density over the camera paths' is, in area measure,
//
//   ratio = n e p(k-1) C / (s c p(1))
//
// n: light paths per pass; e: the density with which a light path first
// meets x(k-1) (SceneLights::emissionDensity); s: the probability that
// next-event estimation at x(k-1) sampled this light; c: the density of x1
// on its pixel (CameraRays::pixelDensity x cos / distance^2); p(i): the
// density of x(i)'s BSDF, seen from x(i-1), towards x(i+1); C: the product
// over the edges between surfaces of cos(x(i), towards x(i+1)) over
// cos(x(i+1), towards x(i)) (geometric normals). Taking each surface's
// density towards the light as its density towards the eye (exact for one
// GGX lobe) cancels the inner p(i) and the distances. Both sides compute
// the ratio from the same terms, so the two weights of a path (power
// heuristic) sum to one; paths that light paths do not produce take
// ratio 0. Passing through transparent surfaces has the same probability
// both ways and is left out.
#pragma once

#include <cmath>

namespace vlrsdk::trace {

// The paths light paths produce: light meets a surface that reflects
// specularly first, is scattered there by a lobe that is not a perfect
// mirror, then goes on over at most kLightPathSurfaces surfaces in all
// before it reaches the eye. Direct light (one surface) and the longer
// paths are left to the camera paths, which find them well; a light's
// reflection in a perfect mirror is left out as camera paths leave it
// out (they cannot find it), so the image converges to the same result
// with light paths as without.
inline constexpr unsigned kLightPathSurfaces = 3;
inline bool lightPathsProduce(unsigned surfaces, bool firstReflectsSpecularly)
{
    return surfaces >= 2 && surfaces <= kLightPathSurfaces && firstReflectsSpecularly;
}

struct LightPathTerms {
    float lightPaths = 0.f;     // n
    float emission = 0.f;       // e
    float nextEventPick = 1.f;  // s
    float cameraDensity = 0.f;  // c
    float lastPdf = 0.f;        // p(k-1)
    float firstPdf = 0.f;       // p(1)
    float cosines = 1.f;        // the product over the inner edges
};

// 0 where no light path produces the path, infinite where no camera path does.
inline float lightPathRatio(const LightPathTerms& t)
{
    if (!(t.lightPaths > 0.f && t.emission > 0.f)) return 0.f;
    if (!(t.lastPdf > 0.f)) return 0.f;
    if (!(t.cameraDensity > 0.f && t.nextEventPick > 0.f && t.firstPdf > 0.f)) return INFINITY;
    const float ratio =
        t.lightPaths * t.emission * t.lastPdf * t.cosines / (t.nextEventPick * t.cameraDensity * t.firstPdf);
    return ratio >= 0.f ? ratio : 0.f;  // NaN: 0
}

// Power heuristic with one camera path per pixel.
inline float cameraPathWeight(float ratio)
{
    return 1.f / (1.f + ratio * ratio);
}
inline float lightPathWeight(float ratio)
{
    return ratio > 0.f ? 1.f / (1.f + 1.f / (ratio * ratio)) : 0.f;
}

}  // namespace vlrsdk::trace
