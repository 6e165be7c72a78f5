#include "creo_host/Scene.h"

#include <cmath>
#include <stdexcept>

#include "ViewSizes.h"
#include "creo_host/Host.h"
#include "protk_testing/ProSceneTesting.h"

namespace creo_host {

namespace {

Vector subtract(const Vector& a, const Vector& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vector cross(const Vector& a, const Vector& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vector normalized(const Vector& a)
{
    const double length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    if (length == 0.0) throw std::invalid_argument("degenerate camera axis");
    return {a[0] / length, a[1] / length, a[2] / length};
}

void* rendererOf(int windowId)
{
    void* renderer = rendererHandle(windowId);
    if (!renderer) throw std::logic_error("window has no renderer handle");
    return renderer;
}

void record(PushReport& report, std::string slot, int status)
{
    report.push_back(SlotCall{std::move(slot), status});
}

std::string narrow(const std::wstring& text)
{
    std::string result;
    for (wchar_t c : text) result += (c > 0 && c < 0x80) ? static_cast<char>(c) : '?';
    return result;
}

void pushSurface(void* renderer, const Surface& surface, PushReport& report)
{
    record(report, "surfaceBegin",
           callRendererSlot(renderer, &ProARRendererCallbacks::surfaceBegin,
                            static_cast<void*>(surface.properties), nullptr));
    std::vector<int> lengths;
    std::vector<const ProARStripVertex*> vertices;
    std::vector<const ProARStripUv*> uvs;
    for (const Strip& strip : surface.strips) {
        if (surface.withUvs && strip.uvs.size() != strip.vertices.size())
            throw std::invalid_argument("a strip needs one uv per vertex");
        lengths.push_back(static_cast<int>(strip.vertices.size()));
        vertices.push_back(strip.vertices.data());
        uvs.push_back(strip.uvs.data());
    }
    record(
        report, "triangleStrips",
        callRendererSlot(renderer, &ProARRendererCallbacks::triangleStrips, static_cast<int>(lengths.size()),
                         lengths.data(), static_cast<const ProARStripVertex* const*>(vertices.data()),
                         surface.withUvs ? static_cast<const ProARStripUv* const*>(uvs.data()) : nullptr));
}

void pushModel(void* renderer, const Model& model, PushReport& report)
{
    const auto matrix = reinterpret_cast<const double(*)[4]>(model.matrix.data());
    int result = 0;
    record(report, "modelBegin " + narrow(model.name),
           callRendererSlot(renderer, &ProARRendererCallbacks::modelBegin, model.name.c_str(), matrix,
                            nullptr, nullptr, nullptr, nullptr, &result));
    for (const Surface& surface : model.surfaces) pushSurface(renderer, surface, report);
    for (const Model& child : model.children) pushModel(renderer, child, report);
    for (const Surface& surface : model.surfacesAfterChildren) pushSurface(renderer, surface, report);
    record(report, "modelEnd " + narrow(model.name),
           callRendererSlot(renderer, &ProARRendererCallbacks::modelEnd, nullptr));
}

}  // namespace

Matrix identityMatrix()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix translationMatrix(double x, double y, double z)
{
    Matrix matrix = identityMatrix();
    matrix[12] = x;
    matrix[13] = y;
    matrix[14] = z;
    return matrix;
}

View lookAtView(const Vector& eye, const Vector& target, const Vector& up, int width, int height,
                int projectionType, double fieldOfView, double viewHeight, double axisScale)
{
    const Vector z = normalized(subtract(eye, target));
    const Vector x = normalized(cross(up, z));
    const Vector y = cross(z, x);

    View view;
    view.width = width;
    view.height = height;
    view.projectionType = projectionType;
    for (int column = 0; column < 3; ++column) {
        view.view[0 + column] = x[column] * axisScale;
        view.view[4 + column] = y[column] * axisScale;
        view.view[8 + column] = z[column] * axisScale;
        view.view[12 + column] = eye[column];
    }

    // OpenGL-style projection, stored transposed: element 4 * column + row.
    const double aspect = static_cast<double>(width) / height;
    const double nearPlane = 1.0;
    const double farPlane = 100000.0;
    Matrix& p = view.projection;
    p.fill(0.0);
    if (projectionType == PRO_AR_PROJECTION_ORTHOGRAPHIC) {
        p[0] = 2.0 / (viewHeight * aspect);
        p[5] = 2.0 / viewHeight;
        p[10] = -2.0 / (farPlane - nearPlane);
        p[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
        p[15] = 1.0;
    } else {
        const double focal = 1.0 / std::tan(fieldOfView * 3.14159265358979323846 / 360.0);
        p[0] = focal / aspect;
        p[5] = focal;
        p[10] = -(farPlane + nearPlane) / (farPlane - nearPlane);
        p[11] = -1.0;
        p[14] = -2.0 * farPlane * nearPlane / (farPlane - nearPlane);
    }
    return view;
}

Strip makeStrip(const std::vector<Vector>& positions)
{
    Strip strip;
    for (const Vector& position : positions) {
        strip.vertices.push_back(ProARStripVertex{{0.0, 0.0, 1.0}, {position[0], position[1], position[2]}});
        strip.uvs.push_back(ProARStripUv{position[0], position[1]});
    }
    return strip;
}

std::optional<SlotCall> firstFailure(const PushReport& report)
{
    for (const SlotCall& call : report)
        if (call.status != 0) return call;
    return std::nullopt;
}

PushReport pushView(int windowId, const View& view)
{
    void* renderer = rendererOf(windowId);
    if (ProTestCameraSet(renderer, view.projectionType) != PRO_TK_NO_ERROR)
        throw std::logic_error("camera not accepted");
    ViewSizes::instance().set(
        windowId, view.width > 0 && view.height > 0 ? static_cast<std::size_t>(view.width) * view.height : 0);
    PushReport report;
    record(report, "viewport",
           callRendererSlot(renderer, &ProARRendererCallbacks::viewport, view.view.data(),
                            view.projection.data(), view.width, view.height, 0, 0));
    return report;
}

PushReport pushLights(int windowId, const std::vector<Light>& lights)
{
    void* renderer = rendererOf(windowId);
    std::vector<void*> handles;
    for (const Light& light : lights) {
        ProTestLight values{};
        values.type = light.type;
        values.name = light.name.c_str();
        for (int i = 0; i < 3; ++i) {
            values.color[i] = light.color[i];
            values.position[i] = light.position[i];
            values.target[i] = light.target[i];
        }
        values.intensity = light.intensity;
        values.spotAngle = light.spotAngle;
        values.enabled = light.enabled ? 1 : 0;
        values.hdriPath = light.hdriPath.c_str();
        values.hdriRotation = light.hdriRotation;
        ProARLight handle = nullptr;
        if (ProTestLightCreate(&values, &handle) != PRO_TK_NO_ERROR)
            throw std::invalid_argument("light not accepted by the host");
        handles.push_back(handle);
    }
    PushReport report;
    record(report, "lights",
           callRendererSlot(renderer, &ProARRendererCallbacks::lights, static_cast<int>(handles.size()),
                            handles.data()));
    return report;
}

PushReport pushScene(int windowId, const Scene& scene)
{
    PushReport report = pushView(windowId, scene.view);
    void* renderer = rendererOf(windowId);
    record(report, "sceneBegin", callRendererSlot(renderer, &ProARRendererCallbacks::sceneBegin));
    for (const Model& model : scene.models) pushModel(renderer, model, report);
    if (!scene.lights.empty()) {
        const PushReport lights = pushLights(windowId, scene.lights);
        report.insert(report.end(), lights.begin(), lights.end());
    }
    record(report, "sceneEnd", callRendererSlot(renderer, &ProARRendererCallbacks::sceneEnd));
    return report;
}

Image requestImage(int windowId, std::size_t pixelCount)
{
    void* renderer = rendererOf(windowId);
    if (pixelCount == 0) pixelCount = ViewSizes::instance().pixelCount(windowId);
    Image image;
    char* bytes = nullptr;
    image.status = callRendererSlot(renderer, &ProARRendererCallbacks::imageGet, &bytes, &image.pixelFormat,
                                    &image.third, &image.fourth);
    image.hasImage = bytes != nullptr;
    if (!bytes) return image;
    image.pixels.assign(reinterpret_cast<const std::uint8_t*>(bytes),
                        reinterpret_cast<const std::uint8_t*>(bytes) + 3 * pixelCount);
    void* released = bytes;
    image.releaseStatus = callRendererSlot(renderer, &ProARRendererCallbacks::imageRelease, &released, 0);
    image.released = released == nullptr;
    return image;
}

}  // namespace creo_host
