// A host scene described in C++ and pushed to a window's renderer the way
// the host pushes it: view, scene begin, the model tree with its surfaces and
// triangle strips, the lights, scene end. Also the host's image request.
//
// Host conventions: matrices are 4x4 doubles row after row in row-vector
// style (a point is a row, translation in the 4th row). A child model's
// matrix is relative to its parent. The view matrix is camera-to-world: rows
// 0-2 the camera's x, y and z axes in world units (scaled by the zoom), row 3
// the eye; the camera looks down its -z axis. The projection is OpenGL-style,
// stored transposed (element 0 is 2n/(r-l), 5 is 2n/(t-b), 8 and 9 the
// off-centre terms). Model units are millimetres.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protk/ProARScene.h"
#include "protk/ProAdvancedRenderer.h"
#include "protk/ProAppearance.h"
#include "protk/ProSelection.h"

namespace creo_host {

using Matrix = std::array<double, 16>;
using Vector = std::array<double, 3>;

Matrix identityMatrix();
// Row-vector style: the translation stands in the 4th row.
Matrix translationMatrix(double x, double y, double z);

struct View {
    Matrix view = identityMatrix();
    Matrix projection = identityMatrix();
    int width = 32;
    int height = 24;
    int projectionType = PRO_AR_PROJECTION_PERSPECTIVE;
    // Along the view axis, model units: what the camera query reports.
    double nearClip = 1.0;
    double farClip = 100000.0;
};

// A camera at eye looking at target with the given up direction. Perspective:
// fieldOfView is the vertical opening angle in degrees. Orthographic:
// fieldOfView is ignored and viewHeight is the visible height in model
// units (before axisScale). axisScale multiplies the camera's axes, as the
// host folds its zoom into them.
View lookAtView(const Vector& eye, const Vector& target, const Vector& up, int width, int height,
                int projectionType = PRO_AR_PROJECTION_PERSPECTIVE, double fieldOfView = 45.0,
                double viewHeight = 100.0, double axisScale = 1.0);

// The view with other clip distances (0 < nearClip < farClip), its
// projection's depth terms made to match.
View withClipDistances(View view, double nearClip, double farClip);

// One strip; uvs are used only when the surface passes texture coordinates,
// and then must have one entry per vertex.
struct Strip {
    std::vector<ProARStripVertex> vertices;
    std::vector<ProARStripUv> uvs;
};

struct Surface {
    // Made with createSurfaceProperties (Appearances.h). A surface the user
    // gave an appearance of its own (ProMdlVisibleSideAppearancepropsSet) is
    // pushed with surface properties made from that appearance instead.
    ProSurfaceProperties properties = nullptr;
    std::vector<Strip> strips;
    // false: the host passes no texture coordinates (a null array).
    bool withUvs = true;
    // The surface's id in its model; 0: its position among the model's
    // surfaces (surfaces, then surfacesAfterChildren), counted from 1.
    int id = 0;
};

// Pushed as: begin, surfaces, children, surfacesAfterChildren, end. The
// host model of a name is ProTestModelGet's; a root model is the top model
// of its surfaces' component paths, and each child is the component whose id
// is its position among its parent's children, counted from 1.
struct Model {
    std::wstring name;
    Matrix matrix = identityMatrix();
    std::vector<Surface> surfaces;
    std::vector<Model> children;
    std::vector<Surface> surfacesAfterChildren;
};

struct Light {
    int type = PRO_AR_LIGHT_POINT;  // ProARLightType or any other value
    std::wstring name;
    Vector color{1.0, 1.0, 1.0};
    double intensity = 1.0;
    double spotAngle = 0.3927;  // half-angle of the cone, radians (22.5 degrees)
    bool enabled = true;
    Vector position{0.0, 0.0, 0.0};
    Vector target{0.0, 0.0, -1.0};
    std::wstring hdriPath;
    double hdriRotation = 0.0;  // radians
};

struct Scene {
    View view;
    std::vector<Model> models;
    std::vector<Light> lights;
};

// One callback the host made and what it returned.
struct SlotCall {
    std::string slot;  // "viewport", "modelBegin A", ...
    int status;
};
using PushReport = std::vector<SlotCall>;

// The first call that did not return 0.
std::optional<SlotCall> firstFailure(const PushReport& report);

// Every call below goes to the window's renderer handle through the
// registered callbacks (Host.h); a window without one is a logic_error.

// The window's projection and clip distances for the camera query, then
// the view callback.
PushReport pushView(int windowId, const View& view);
// View, scene begin, each model (begin, per surface its surface callback and
// one strips callback, children, end), the lights (when there are any),
// scene end. Goes on after a failing call, as the host does.
PushReport pushScene(int windowId, const Scene& scene);
// The host remembers the scene it last pushed to each window: a repaint of
// the window (ProWindowRepaint) pushes it again, with the appearances the
// surfaces show now.
PushReport repaintWindow(int windowId);

// The assembly item of a surface as a selection reports it: the surface of
// that id in the model reached by the names from a root model down (the
// first of equal names). Throws std::invalid_argument when there is none.
ProAsmitem surfaceItem(const Scene& scene, const std::vector<std::wstring>& modelPath, int surfaceId);

// The lights callback alone (also with no lights).
PushReport pushLights(int windowId, const std::vector<Light>& lights);

// A strip triangle list helper: a strip of the given positions, all with
// the normal (0, 0, 1) and uv (x, y) of each position.
Strip makeStrip(const std::vector<Vector>& positions);

struct Image {
    int status = 0;
    int releaseStatus = 0;
    bool released = false;
    bool hasImage = false;
    // pixelCount x 3 bytes copied before the release.
    std::vector<std::uint8_t> pixels;
    // -1 where the renderer wrote nothing.
    int pixelFormat = -1;
    int third = -1;
    int fourth = -1;
};

// The image request (slot 14) and, when an image came, its release (slot
// 15). pixelCount 0: the size of the last view pushed to the window (none
// before one).
Image requestImage(int windowId, std::size_t pixelCount = 0);

}  // namespace creo_host
