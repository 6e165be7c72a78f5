/*
 * Drives the add-in's registered renderer callbacks as the host would. It builds view and
 * projection matrices, then pushes a scene in this order: viewport, sceneBegin, each model with
 * its surfaces and child models, the lights, sceneEnd. Each callback's status is recorded in a
 * PushReport. Surfaces are addressed as assembly items built from a model's place in the tree, and
 * their shown appearance is read back from the host. pushScene remembers the scene per window and
 * installs a repaint action, so a host repaint pushes the same scene again. pushView records the
 * window's pixel count, which requestImage falls back on.
 */
#include "creo_host/Scene.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "PushedScenes.h"
#include "ViewSizes.h"
#include "creo_host/Appearances.h"
#include "creo_host/Host.h"
#include "protk_testing/ProSceneTesting.h"
#include "protk_testing/ProSelectionTesting.h"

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
    // A zero axis arises when eye equals target or up is parallel to the view direction;
    // lookAtView relies on this throw.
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
    // Anything outside 1 to 127 becomes '?', so only ASCII names come through unchanged. Used only
    // for report and error texts.
    for (wchar_t c : text) result += (c > 0 && c < 0x80) ? static_cast<char>(c) : '?';
    return result;
}

// Where a model stands: the top model of its surfaces' component paths and
// the components down to it.
struct ModelPlace {
    // top is the host model at the root. components holds the 1-based child positions from the top
    // downwards.
    ProMdl top = nullptr;
    std::vector<int> components;
};

ProMdl hostModel(const std::wstring& name)
{
    ProMdl model = nullptr;
    if (ProTestModelGet(name.c_str(), &model) != PRO_TK_NO_ERROR)
        throw std::runtime_error("host model refused");
    return model;
}

ProAsmitem itemOf(const ModelPlace& place, ProMdl owner, int surfaceId)
{
    // The depth is checked before components are copied into comp_id_table.
    if (place.components.size() > PRO_MAX_ASSEM_LEVEL) throw std::invalid_argument("model tree too deep");
    ProAsmitem item{};
    item.type = PRO_TYPE_SURFACE;
    item.id = surfaceId;
    item.owner = owner;
    item.path.owner = place.top;
    std::copy(place.components.begin(), place.components.end(), item.path.comp_id_table);
    item.path.table_num = static_cast<int>(place.components.size());
    return item;
}

std::wstring fromUtf16(const char16_t* text, std::size_t size)
{
    std::wstring result;
    // Stops at the first zero unit or at size, whichever comes first.
    for (std::size_t i = 0; i < size && text[i] != 0; ++i) {
        const char32_t unit = text[i];
        // A high surrogate followed by a low one is combined. For example, D83D DE00 gives 0x10000
        // + (0x3D << 10) + 0x200 = 0x1F600. An unpaired surrogate is kept as it is.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < size && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            result += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            result += static_cast<wchar_t>(unit);
        }
    }
    return result;
}

// The host's narrow paths are UTF-8; a broken sequence reads as U+FFFD.
std::wstring fromUtf8(const char* text, std::size_t size)
{
    std::wstring result;
    std::size_t i = 0;
    while (i < size && text[i] != 0) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3,
        // 11110xxx is 4. A continuation byte or any other lead gives 0, which marks the sequence
        // invalid.
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        char32_t code = length == 1   ? lead
                        : length == 2 ? (lead & 0x1F)
                        : length == 3 ? (lead & 0x0F)
                                      : (lead & 0x07);
        // The sequence is also invalid when it would run past size.
        bool valid = length > 0 && i + length <= size;
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            // Each continuation byte must be 10xxxxxx and adds six bits. For example, C3 A9 gives
            // (0x03 << 6) | 0x29 = 0xE9.
            valid = (next >> 6) == 2;
            code = (code << 6) | (next & 0x3F);
        }
        result += valid ? static_cast<wchar_t>(code) : L'\uFFFD';
        // An invalid sequence consumes one byte only, so the next byte is tried as a new lead.
        i += valid ? length : 1;
    }
    return result;
}

// The surface properties the surface shows now: its own, or those of the
// appearance the user gave it.
ProSurfaceProperties shownProperties(const Surface& surface, const ProAsmitem& item)
{
    ProAppearanceProps props{};
    ProTextureProps textures{};
    int appearanceFound = 0;
    int texturesFound = 0;
    // The host reports whether the item was given an appearance and textures. Without an
    // appearance, the surface keeps its own properties.
    ProTestVisibleSideGet(&item, &props, &appearanceFound, &textures, &texturesFound);
    if (!appearanceFound) return surface.properties;
    Appearance appearance;
    appearance.name = fromUtf16(props.name, PRO_VISIBLE_TEXT_SIZE);
    appearance.label = fromUtf16(props.label, PRO_VISIBLE_TEXT_SIZE);
    appearance.description = fromUtf16(props.description, PRO_VISIBLE_TEXT_SIZE);
    appearance.keywords = fromUtf16(props.keywords, PRO_VISIBLE_TEXT_SIZE);
    appearance.ambient = props.ambient;
    appearance.diffuse = props.diffuse;
    appearance.highlight = props.highlite;
    appearance.shininess = props.shininess;
    appearance.transparency = props.transparency;
    appearance.reflection = props.reflection;
    std::copy_n(props.color_rgb, 3, appearance.color.begin());
    std::copy_n(props.highlight_color, 3, appearance.highlightColor.begin());
    if (texturesFound) {
        const std::wstring color = fromUtf8(textures.color_path, PRO_VISIBLE_TEXT_SIZE);
        const std::wstring bump = fromUtf8(textures.bump_path, PRO_VISIBLE_TEXT_SIZE);
        if (!color.empty()) appearance.colorTexture = Texture{color};
        if (!bump.empty()) appearance.bumpTexture = Texture{bump};
    }
    // New host properties are built from what the host reported, each time the surface is pushed.
    return createSurfaceProperties(appearance);
}

void pushSurface(void* renderer, const Surface& surface, const ProAsmitem& item, PushReport& report)
{
    // shownProperties runs before surfaceBegin, so an appearance reported by the host replaces the
    // surface's own properties in this call.
    record(report, "surfaceBegin",
           callRendererSlot(renderer, &ProARRendererCallbacks::surfaceBegin,
                            static_cast<void*>(shownProperties(surface, item)), nullptr));
    std::vector<int> lengths;
    std::vector<const ProARStripVertex*> vertices;
    std::vector<const ProARStripUv*> uvs;
    for (const Strip& strip : surface.strips) {
        // With uvs, every strip must have one per vertex. The check can throw after surfaceBegin
        // was already called and recorded.
        if (surface.withUvs && strip.uvs.size() != strip.vertices.size())
            throw std::invalid_argument("a strip needs one uv per vertex");
        lengths.push_back(static_cast<int>(strip.vertices.size()));
        vertices.push_back(strip.vertices.data());
        // These are pointers into the surface's strips, which outlive the triangleStrips call
        // below.
        uvs.push_back(strip.uvs.data());
    }
    // Without uvs, the uv array is passed as null rather than as the per-strip pointers.
    record(
        report, "triangleStrips",
        callRendererSlot(renderer, &ProARRendererCallbacks::triangleStrips, static_cast<int>(lengths.size()),
                         lengths.data(), static_cast<const ProARStripVertex* const*>(vertices.data()),
                         surface.withUvs ? static_cast<const ProARStripUv* const*>(uvs.data()) : nullptr));
}

void pushModel(void* renderer, const Model& model, const ModelPlace& place, PushReport& report)
{
    // The matrix's 16 doubles are read as four rows of four for the callback.
    const auto matrix = reinterpret_cast<const double(*)[4]>(model.matrix.data());
    // hostModel throws when the host knows no model of this name, before modelBegin is called.
    const ProMdl owner = hostModel(model.name);
    int result = 0;
    record(report, "modelBegin " + narrow(model.name),
           callRendererSlot(renderer, &ProARRendererCallbacks::modelBegin, model.name.c_str(), matrix,
                            nullptr, nullptr, nullptr, nullptr, &result));
    int position = 0;
    // Surfaces are numbered across both lists in push order. A surface with id 0 uses its 1-based
    // position as its id, the same numbering surfaceItem uses.
    const auto pushOwn = [&](const Surface& surface) {
        ++position;
        pushSurface(renderer, surface, itemOf(place, owner, surface.id != 0 ? surface.id : position), report);
    };
    for (const Surface& surface : model.surfaces) pushOwn(surface);
    int component = 0;
    for (const Model& child : model.children) {
        // Each child appends its 1-based position in children to the parent's path, as surfaceItem
        // also does.
        ModelPlace childPlace = place;
        childPlace.components.push_back(++component);
        pushModel(renderer, child, childPlace, report);
    }
    for (const Surface& surface : model.surfacesAfterChildren) pushOwn(surface);
    record(report, "modelEnd " + narrow(model.name),
           callRendererSlot(renderer, &ProARRendererCallbacks::modelEnd, nullptr));
}

void repaintAction(int windowId, void*)
{
    // Any exception is swallowed here rather than passed into the host's repaint call.
    try {
        repaintWindow(windowId);
    } catch (...) {
        // A window without a renderer or scene has nothing to show again.
    }
}

}  // namespace

Matrix identityMatrix()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix translationMatrix(double x, double y, double z)
{
    Matrix matrix = identityMatrix();
    // The translation goes in elements 12 to 14, where lookAtView also writes the eye.
    matrix[12] = x;
    matrix[13] = y;
    matrix[14] = z;
    return matrix;
}

View lookAtView(const Vector& eye, const Vector& target, const Vector& up, int width, int height,
                int projectionType, double fieldOfView, double viewHeight, double axisScale)
{
    // The camera looks down -z, with z pointing from the target to the eye. x points right, and y
    // is unit without normalising because z and x are orthonormal.
    const Vector z = normalized(subtract(eye, target));
    const Vector x = normalized(cross(up, z));
    const Vector y = cross(z, x);

    View view;
    view.width = width;
    view.height = height;
    view.projectionType = projectionType;
    for (int column = 0; column < 3; ++column) {
        // Elements 0-2, 4-6 and 8-10 hold the x, y and z axes, each scaled by axisScale.
        view.view[0 + column] = x[column] * axisScale;
        view.view[4 + column] = y[column] * axisScale;
        view.view[8 + column] = z[column] * axisScale;
        view.view[12 + column] = eye[column];
    }

    // OpenGL-style projection, stored transposed: element 4 * column + row.
    const double aspect = static_cast<double>(width) / height;
    Matrix& p = view.projection;
    p.fill(0.0);
    if (projectionType == PRO_AR_PROJECTION_ORTHOGRAPHIC) {
        // In the orthographic case, viewHeight units span the clip range -1 to 1 vertically, and
        // viewHeight × aspect units span it horizontally.
        p[0] = 2.0 / (viewHeight * aspect);
        p[5] = 2.0 / viewHeight;
        p[15] = 1.0;
    } else {
        // fieldOfView is the full vertical angle in degrees; halving it and converting to radians
        // gives, for 90 degrees, tan 45° = 1 and a focal of 1.
        const double focal = 1.0 / std::tan(fieldOfView * 3.14159265358979323846 / 360.0);
        p[0] = focal / aspect;
        p[5] = focal;
        // Element 11 puts -z into w for the perspective divide.
        p[11] = -1.0;
    }
    // The depth terms are filled by withClipDistances from the view's own near and far clips.
    return withClipDistances(view, view.nearClip, view.farClip);
}

View withClipDistances(View view, double nearClip, double farClip)
{
    view.nearClip = nearClip;
    view.farClip = farClip;
    Matrix& p = view.projection;
    const double depth = farClip - nearClip;
    if (view.projectionType == PRO_AR_PROJECTION_ORTHOGRAPHIC) {
        p[10] = -2.0 / depth;
        p[14] = -(farClip + nearClip) / depth;
    } else {
        // After the divide, near maps to -1 and far to +1. For example, with near 1 and far 3, p10
        // = -2 and p14 = -3. Then z = -1 gives (2 - 3) / 1 = -1, and z = -3 gives (6 - 3) / 3 = 1.
        p[10] = -(farClip + nearClip) / depth;
        p[14] = -2.0 * farClip * nearClip / depth;
    }
    return view;
}

Strip makeStrip(const std::vector<Vector>& positions)
{
    Strip strip;
    for (const Vector& position : positions) {
        // Each vertex pairs its position with the fixed triple (0, 0, 1), and its uv copies x and
        // y: (2, 3, 0) gets uv (2, 3).
        strip.vertices.push_back(ProARStripVertex{{0.0, 0.0, 1.0}, {position[0], position[1], position[2]}});
        strip.uvs.push_back(ProARStripUv{position[0], position[1]});
    }
    return strip;
}

std::optional<SlotCall> firstFailure(const PushReport& report)
{
    // A status of 0 counts as success; the first non-zero call in push order is returned.
    for (const SlotCall& call : report)
        if (call.status != 0) return call;
    return std::nullopt;
}

PushReport pushView(int windowId, const View& view)
{
    void* renderer = rendererOf(windowId);
    // The camera type and clip distances are set on the host before the viewport callback is
    // called.
    if (ProTestCameraSet(renderer, view.projectionType) != PRO_TK_NO_ERROR ||
        ProTestCameraClipSet(renderer, view.nearClip, view.farClip) != PRO_TK_NO_ERROR)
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
    // Every light becomes a host light handle before the single lights callback. A refused light
    // throws, and the callback is then never called.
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
        // These string fields point into lights, which outlive the create call.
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
    // The scene is remembered before anything is pushed, so the repaint action can push it again
    // even if this push throws partway through.
    PushedScenes::instance().set(windowId, scene);
    ProTestWindowRepaintActionSet(&repaintAction, nullptr);
    PushReport report = pushView(windowId, scene.view);
    void* renderer = rendererOf(windowId);
    record(report, "sceneBegin", callRendererSlot(renderer, &ProARRendererCallbacks::sceneBegin));
    for (const Model& model : scene.models)
        pushModel(renderer, model, ModelPlace{hostModel(model.name), {}}, report);
    // With no lights, the lights callback is not called at all.
    if (!scene.lights.empty()) {
        const PushReport lights = pushLights(windowId, scene.lights);
        report.insert(report.end(), lights.begin(), lights.end());
    }
    record(report, "sceneEnd", callRendererSlot(renderer, &ProARRendererCallbacks::sceneEnd));
    return report;
}

PushReport repaintWindow(int windowId)
{
    const std::shared_ptr<const Scene> scene = PushedScenes::instance().scene(windowId);
    if (!scene) return {};
    // Pushing again stores a fresh copy of the same scene through set.
    return pushScene(windowId, *scene);
}

ProAsmitem surfaceItem(const Scene& scene, const std::vector<std::wstring>& modelPath, int surfaceId)
{
    // Surface ids start at 1; 0 and negative ids are refused.
    if (modelPath.empty() || surfaceId <= 0) throw std::invalid_argument("no model or surface named");
    const std::vector<Model>* level = &scene.models;
    const Model* model = nullptr;
    ModelPlace place;
    for (const std::wstring& name : modelPath) {
        const auto found = std::find_if(level->begin(), level->end(),
                                        [&](const Model& candidate) { return candidate.name == name; });
        if (found == level->end()) throw std::invalid_argument("no model " + narrow(name) + " in the scene");
        // The first name picks the top model. Each later name adds its 1-based position among the
        // previous model's children, as pushModel numbers them.
        if (!model)
            place.top = hostModel(found->name);
        else
            place.components.push_back(static_cast<int>(found - level->begin()) + 1);
        model = &*found;
        level = &model->children;
    }
    int position = 0;
    bool present = false;
    // Positions run across surfaces and then surfacesAfterChildren, the numbering pushModel gives
    // surfaces whose id is 0.
    for (const auto* surfaces : {&model->surfaces, &model->surfacesAfterChildren})
        for (const Surface& surface : *surfaces) {
            ++position;
            if ((surface.id != 0 ? surface.id : position) == surfaceId) present = true;
        }
    if (!present)
        throw std::invalid_argument("model " + narrow(model->name) + " has no surface " +
                                    std::to_string(surfaceId));
    // The item's owner is the last model named, looked up again on the host.
    return itemOf(place, hostModel(model->name), surfaceId);
}

Image requestImage(int windowId, std::size_t pixelCount)
{
    void* renderer = rendererOf(windowId);
    // A count of 0 means the size the last pushView recorded for this window.
    if (pixelCount == 0) pixelCount = ViewSizes::instance().pixelCount(windowId);
    Image image;
    char* bytes = nullptr;
    image.status = callRendererSlot(renderer, &ProARRendererCallbacks::imageGet, &bytes, &image.pixelFormat,
                                    &image.third, &image.fourth);
    // A null buffer means there is no image, and the release slot is then not called.
    image.hasImage = bytes != nullptr;
    if (!bytes) return image;
    // Three bytes per pixel are copied, whatever pixel format the renderer reports.
    image.pixels.assign(reinterpret_cast<const std::uint8_t*>(bytes),
                        reinterpret_cast<const std::uint8_t*>(bytes) + 3 * pixelCount);
    void* released = bytes;
    // The buffer pointer is passed by address; released is set only when the renderer nulls that
    // pointer.
    image.releaseStatus = callRendererSlot(renderer, &ProARRendererCallbacks::imageRelease, &released, 0);
    image.released = released == nullptr;
    return image;
}

}  // namespace creo_host
