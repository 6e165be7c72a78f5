// What the renderer's single-precision numbers and its camera's near plane
// let a view show, in the host's millimetres: the framing view, the check
// of a file's camera and the check of the model's own size share them.
#pragma once

namespace vlr_host {

// The renderer shows nothing nearer to the eye than its near plane: the
// add-in leaves its camera's at the default of 1e-6 renderer units (metres;
// the host's millimetres scaled by 0.001), 0.001 mm.
constexpr double kRendererNearPlane = 1e-6 * 1000.0;

// The renderer starts no ray further from the origin than 1e12 metres on
// any axis (10 times the largest model coordinate it takes): a camera
// beyond fails every pass.
constexpr double kRendererRayReach = 1e12 * 1000.0;
// Nor one whose start, carried into a mesh's own space by the inverse of
// its placement (in metres), lies beyond half the largest number Embree
// takes (1.844e18): a mesh scaled small brings that nearer.
constexpr double kRendererMeshSpaceReach = 0.5 * 1.844e18;

// How far apart, in float steps at the model's distance, rounding may put
// two of its vertices in the renderer: the renderer places each corner with
// three products and three sums in single precision, each rounded by up to
// half a step, so each corner moves by up to three steps. A model, or a
// view, narrower than that keeps no shape of its own.
constexpr double kRoundingSteps = 6.0;

// The renderer's float step (one unit in the last place of a single-
// precision number) at a coordinate of this magnitude, both in millimetres.
double floatStep(double millimetres);

// The finest step any view of a model gets: the renderer works out where a
// ray meets a surface from the surface's offset to the ray's start, and
// that offset is at least the near plane wherever a surface shows, so its
// float step there is the finest (1.1e-10 mm, and as fine across the view
// as a unit ray direction resolves, 2^-24 of the distance).
double finestViewStep();

}  // namespace vlr_host
