// Scenes, meshes, lights, cameras and the release of objects.
#include "ApiCall.h"
#include "Camera.h"
#include "Context.h"
#include "Light.h"
#include "LiveGeometry.h"
#include "Matrices.h"
#include "MeshSource.h"
#include "Scene.h"
#include "Shape.h"
#include "vlrsdk/vlr.h"

using namespace vlrsdk;
using api::apiCall;

namespace {

// Shorthand for the process-wide registry that resolves every handle in this file.
Registry& registry()
{
    return Registry::instance();
}

// Makes an object of the context through `make` (given the context's lock)
// and hands its handle out.
template <class Make, class Handle>
void createIn(vlr_context context, Handle* out, Make make)
{
    // The out pointer is checked before the context handle, so a null out fails first even when
    // the context handle is also bad.
    api::requireOut(out);
    auto ctx = registry().get<Context>(context, ObjectKind::Context);
    // The context stays locked across both make and publish, so the object is created and handed
    // out while no other holder of the context lock runs.
    auto guard = ctx->lock();
    api::publish(make(ctx->contextLock()), out);
}

int createLight(const char* function, vlr_context context, vlr_light* out, trace::LightType type)
{
    // `function` gives apiCall the name of the entry point, so each light kind keeps its own name;
    // the context and out arguments follow the lambda as the call's parameters.
    return apiCall(
        function,
        [&] {
            createIn(context, out, [&](const std::shared_ptr<ContextLock>& lock) {
                return std::make_shared<Light>(lock, type);
            });
        },
        context, out);
}

// Runs `apply` on a light of `type` under its context's lock.
template <class Apply>
void withLight(vlr_light light, trace::LightType type, Apply apply)
{
    // The lookup throws before any lock if the handle is null, stale or not a light. The type
    // check runs after locking, so a light of another type (a point light given to a spot setter,
    // say) fails with whatever requireType throws, and apply never runs.
    auto object = registry().get<Light>(light, ObjectKind::Light);
    auto guard = object->lock();
    object->requireType(type);
    apply(*object);
}

template <class Apply>
void withCamera(vlr_camera camera, Apply apply)
{
    // Same lookup-then-lock order as withLight; cameras have a single kind, so there is no type
    // check.
    auto object = registry().get<Camera>(camera, ObjectKind::Camera);
    auto guard = object->lock();
    apply(*object);
}

// A shape whose handle goes leaves every scene it was attached to; passes
// and exports under way keep the references they took. The scenes'
// references are handed back to be let go outside the lock.
std::vector<std::shared_ptr<Shape>> detachFromScenes(Shape& shape)
{
    // The vector outlives the guard, so when the scenes' last references go, they go in the caller
    // after the unlock.
    std::vector<std::shared_ptr<Shape>> detached;
    // Attaching requires scene and shape to share a context, so this one lock covers the shape's
    // scene list and each scene it visits.
    auto guard = shape.lock();
    // Scenes already destroyed are skipped by attachedScenes; a scene that no longer holds the
    // shape returns null from detachShape and adds nothing.
    for (const auto& scene : shape.attachedScenes())
        if (auto held = scene->detachShape(shape)) detached.push_back(std::move(held));
    return detached;
}

bool isCoreObject(ObjectKind kind)
{
    // Passed to Registry::remove as the kinds vlrObjectDelete may release: every kind except
    // UberContext and UberMaterial, which this call refuses.
    return kind != ObjectKind::UberContext && kind != ObjectKind::UberMaterial;
}

}  // namespace

extern "C" {

int vlrContextCreateScene(vlr_context context, vlr_scene* out)
{
    // createIn supplies the context lock; a new scene starts with no shapes, lights or camera.
    return apiCall(
        "vlrContextCreateScene",
        [&] {
            createIn(context, out,
                     [](const std::shared_ptr<ContextLock>& lock) { return std::make_shared<Scene>(lock); });
        },
        context, out);
}

int vlrContextCreateMesh(vlr_context context, const float* vertices, size_t numVertices, int vertexStride,
                         const float* normals, size_t numNormals, int normalStride, const float* texcoords,
                         size_t numTexcoords, int texcoordStride, const int* vertexIndices,
                         int vertexIndexStride, const int* normalIndices, int normalIndexStride,
                         const int* texcoordIndices, int texcoordIndexStride, const int* numFaceVertices,
                         size_t numFaces, vlr_shape* out)
{
    return apiCall(
        "vlrContextCreateMesh",
        [&] {
            // MeshSource only records the caller's pointers, counts and strides here; the arrays
            // are not read until build.
            MeshSource source;
            source.positions = {vertices, numVertices, vertexStride};
            source.normals = {normals, numNormals, normalStride};
            source.uvs = {texcoords, numTexcoords, texcoordStride};
            source.positionIndices = vertexIndices;
            source.positionIndexStride = vertexIndexStride;
            source.normalIndices = normalIndices;
            source.normalIndexStride = normalIndexStride;
            source.uvIndices = texcoordIndices;
            source.uvIndexStride = texcoordIndexStride;
            source.faceVertexCounts = numFaceVertices;
            source.faceCount = numFaces;
            // Out and context are checked before the copy, so a bad call fails without the cost of
            // building the mesh; the result of get is discarded, and the call serves only to
            // throw.
            api::requireOut(out);
            registry().get(context, ObjectKind::Context);
            // The caller's arrays are copied before the context is locked,
            // so a long copy does not hold up a render pass.
            trace::MeshPtr mesh = LiveGeometry::share(source.build());
            // createIn looks the context up again and locks it; mesh is moved into the single
            // Shape the lambda makes, since make is called once.
            createIn(context, out, [&](const std::shared_ptr<ContextLock>& lock) {
                return std::make_shared<Shape>(lock, std::move(mesh));
            });
        },
        context, vertices, numVertices, vertexStride, normals, numNormals, normalStride, texcoords,
        numTexcoords, texcoordStride, vertexIndices, vertexIndexStride, normalIndices, normalIndexStride,
        texcoordIndices, texcoordIndexStride, numFaceVertices, numFaces, out);
}

int vlrContextCreatePointLight(vlr_context context, vlr_light* out)
{
    // The light constructors differ only in the name reported and the trace::LightType stored;
    // that type then decides which setters the light accepts.
    return createLight("vlrContextCreatePointLight", context, out, trace::LightType::Point);
}

int vlrContextCreateDirectionalLight(vlr_context context, vlr_light* out)
{
    return createLight("vlrContextCreateDirectionalLight", context, out, trace::LightType::Directional);
}

int vlrContextCreateSpotLight(vlr_context context, vlr_light* out)
{
    return createLight("vlrContextCreateSpotLight", context, out, trace::LightType::Spot);
}

int vlrContextCreateEnvironmentLight(vlr_context context, vlr_light* out)
{
    return createLight("vlrContextCreateEnvironmentLight", context, out, trace::LightType::Environment);
}

int vlrContextCreateSkyLight(vlr_context context, vlr_light* out)
{
    return createLight("vlrContextCreateSkyLight", context, out, trace::LightType::Sky);
}

int vlrContextCreateCamera(vlr_context context, vlr_camera* out)
{
    return apiCall(
        "vlrContextCreateCamera",
        [&] {
            createIn(context, out,
                     [](const std::shared_ptr<ContextLock>& lock) { return std::make_shared<Camera>(lock); });
        },
        context, out);
}

int vlrObjectDelete(vlr_object object)
{
    return apiCall(
        "vlrObjectDelete",
        [&] {
            // Released here, after the registry lock, and under no context
            // lock: the last reference may take the context's lock with it.
            std::shared_ptr<Object> released = registry().remove(object, isCoreObject);
            // Only a shape needs detaching. Its scene references are collected here and, like
            // released, are dropped when the lambda returns, with no lock held: detached goes
            // first, then released.
            std::vector<std::shared_ptr<Shape>> detached;
            if (released->kind() == ObjectKind::Shape)
                detached = detachFromScenes(static_cast<Shape&>(*released));
        },
        object);
}

int vlrSceneAttachShape(vlr_scene scene, vlr_shape shape)
{
    return apiCall(
        "vlrSceneAttachShape",
        [&] {
            // Both handles are resolved before any lock, and requireSameContext rejects a scene
            // and a shape from different contexts before the scene's lock is taken.
            auto target = registry().get<Scene>(scene, ObjectKind::Scene);
            auto object = registry().get<Shape>(shape, ObjectKind::Shape);
            requireSameContext(*target, *object);
            auto guard = target->lock();
            // The scene is noted only on a first attach, so each scene appears once in the shape's
            // list; a repeated attach changes nothing and reports no error.
            if (target->attachShape(object)) object->noteAttachedTo(target);
        },
        scene, shape);
}

int vlrSceneAttachLight(vlr_scene scene, vlr_light light)
{
    return apiCall(
        "vlrSceneAttachLight",
        [&] {
            auto target = registry().get<Scene>(scene, ObjectKind::Scene);
            auto object = registry().get<Light>(light, ObjectKind::Light);
            requireSameContext(*target, *object);
            auto guard = target->lock();
            // Lights are not told of their scenes, so deleting a light handle leaves the light in
            // each scene it was attached to, which keeps it alive.
            target->attachLight(std::move(object));
        },
        scene, light);
}

int vlrSceneSetCamera(vlr_scene scene, vlr_camera camera)
{
    return apiCall(
        "vlrSceneSetCamera",
        [&] {
            auto target = registry().get<Scene>(scene, ObjectKind::Scene);
            // A null camera handle gives null, so the call clears the scene's camera and later
            // snapshots report hasCamera false; a non-null handle must be a camera of the same
            // context.
            auto object = registry().getOrNull<Camera>(camera, ObjectKind::Camera);
            if (object) requireSameContext(*target, *object);
            auto guard = target->lock();
            target->setCamera(std::move(object));
        },
        scene, camera);
}

int vlrShapeSetTransform(vlr_shape shape, int transpose, const float* transform)
{
    return apiCall(
        "vlrShapeSetTransform",
        [&] {
            // The matrix is converted before the lookup and the lock, so converting holds no lock;
            // transpose is passed to rowsFromApi as given.
            const trace::Matrix rows = rowsFromApi(transform, transpose);
            auto object = registry().get<Shape>(shape, ObjectKind::Shape);
            auto guard = object->lock();
            object->setTransform(rows);
        },
        shape, transpose, api::Matrix16{transform});
}

int vlrShapeSetVisibility(vlr_shape shape, int visible)
{
    return apiCall(
        "vlrShapeSetVisibility",
        [&] {
            auto object = registry().get<Shape>(shape, ObjectKind::Shape);
            auto guard = object->lock();
            // Any nonzero int counts as visible.
            object->setVisible(visible != 0);
        },
        shape, visible);
}

int vlrShapeSetMaterial(vlr_shape shape, vlr_material_node node)
{
    return apiCall(
        "vlrShapeSetMaterial",
        [&] {
            auto object = registry().get<Shape>(shape, ObjectKind::Shape);
            // A null node clears the material: setMaterial with a null node also drops any uber
            // material, so instance() then sets no material.
            auto material = registry().getOrNull<MaterialNode>(node, ObjectKind::MaterialNode);
            if (material) requireSameContext(*object, *material);
            auto guard = object->lock();
            object->setMaterial(std::move(material));
        },
        shape, node);
}

int vlrLightSetTransform(vlr_light light, int transpose, const float* transform)
{
    return apiCall(
        "vlrLightSetTransform",
        [&] {
            const trace::Matrix rows = rowsFromApi(transform, transpose);
            auto object = registry().get<Light>(light, ObjectKind::Light);
            auto guard = object->lock();
            object->setTransform(rows);
        },
        light, transpose, api::Matrix16{transform});
}

int vlrPointLightSetRadiantPower3f(vlr_light light, float r, float g, float b)
{
    return apiCall(
        "vlrPointLightSetRadiantPower3f",
        [&] {
            // Values are checked before the handle, so a non-finite power fails even with a bad
            // light handle; only finiteness is checked here, and the channels are passed on as
            // given.
            api::requireFinite({r, g, b});
            withLight(light, trace::LightType::Point, [&](Light& l) { l.setPower(r, g, b); });
        },
        light, r, g, b);
}

int vlrDirectionalLightSetRadiantPower3f(vlr_light light, float r, float g, float b)
{
    return apiCall(
        "vlrDirectionalLightSetRadiantPower3f",
        [&] {
            api::requireFinite({r, g, b});
            withLight(light, trace::LightType::Directional, [&](Light& l) { l.setPower(r, g, b); });
        },
        light, r, g, b);
}

int vlrSpotLightSetRadiantPower3f(vlr_light light, float r, float g, float b)
{
    return apiCall(
        "vlrSpotLightSetRadiantPower3f",
        [&] {
            api::requireFinite({r, g, b});
            withLight(light, trace::LightType::Spot, [&](Light& l) { l.setPower(r, g, b); });
        },
        light, r, g, b);
}

int vlrSpotLightSetConeShape(vlr_light light, float innerAngle, float outerAngle)
{
    return apiCall(
        "vlrSpotLightSetConeShape",
        [&] {
            // Only finiteness is checked here; the inner and outer angles are passed to setCone in
            // the order given.
            api::requireFinite({innerAngle, outerAngle});
            withLight(light, trace::LightType::Spot, [&](Light& l) { l.setCone(innerAngle, outerAngle); });
        },
        light, innerAngle, outerAngle);
}

int vlrEnvironmentLightSetImage(vlr_light light, vlr_image image)
{
    return apiCall(
        "vlrEnvironmentLightSetImage",
        [&] {
            // The image is resolved before the light's lock. The same-context check runs inside
            // withLight, after the light is confirmed to be an Environment light, and a null image
            // clears it.
            auto object = registry().getOrNull<Image>(image, ObjectKind::Image);
            withLight(light, trace::LightType::Environment, [&](Light& l) {
                if (object) requireSameContext(l, *object);
                l.setImage(std::move(object));
            });
        },
        light, image);
}

int vlrSkyLightSetDirection(vlr_light light, float x, float y, float z)
{
    return apiCall(
        "vlrSkyLightSetDirection",
        [&] {
            // Only finite components are checked here; a zero vector passes.
            api::requireFinite({x, y, z});
            withLight(light, trace::LightType::Sky, [&](Light& l) { l.setDirection(x, y, z); });
        },
        light, x, y, z);
}

int vlrSkyLightSetScale(vlr_light light, float scale)
{
    return apiCall(
        "vlrSkyLightSetScale",
        [&] {
            api::requireFinite({scale});
            withLight(light, trace::LightType::Sky, [&](Light& l) { l.setScale(scale); });
        },
        light, scale);
}

int vlrCameraSetMode(vlr_camera camera, unsigned mode)
{
    return apiCall(
        "vlrCameraSetMode",
        [&] {
            // Any value other than the two modes fails with VLR_ERROR_INVALID_PARAMETER; the
            // camera stores only whether the mode is perspective.
            require(mode == VLR_CAMERA_MODE_PERSPECTIVE || mode == VLR_CAMERA_MODE_ORTHOGRAPHIC,
                    VLR_ERROR_INVALID_PARAMETER, "camera mode");
            withCamera(camera, [&](Camera& c) { c.setPerspective(mode == VLR_CAMERA_MODE_PERSPECTIVE); });
        },
        camera, mode);
}

int vlrCameraLookAt(vlr_camera camera, float posx, float posy, float posz, float atx, float aty, float atz,
                    float upx, float upy, float upz)
{
    return apiCall(
        "vlrCameraLookAt",
        [&] {
            // All nine components must be finite; position, target and up are passed to lookAt as
            // three triples.
            api::requireFinite({posx, posy, posz, atx, aty, atz, upx, upy, upz});
            withCamera(camera, [&](Camera& c) {
                c.lookAt({posx, posy, posz}, {atx, aty, atz}, {upx, upy, upz});
            });
        },
        camera, posx, posy, posz, atx, aty, atz, upx, upy, upz);
}

int vlrCameraSetTransform(vlr_camera camera, int transpose, const float* transform)
{
    return apiCall(
        "vlrCameraSetTransform",
        [&] {
            const trace::Matrix rows = rowsFromApi(transform, transpose);
            withCamera(camera, [&](Camera& c) { c.setTransform(rows); });
        },
        camera, transpose, api::Matrix16{transform});
}

// Lengths of the lens and sensor must be positive for the projection to
// exist; the lens shift may be anything finite.
int vlrCameraSetFocalLength(vlr_camera camera, float focalLength)
{
    return apiCall(
        "vlrCameraSetFocalLength",
        [&] {
            // NaN fails the comparison itself and infinity fails isfinite, so zero, negative, NaN
            // and infinite lengths all give VLR_ERROR_INVALID_PARAMETER, while 35.0 passes.
            require(focalLength > 0.f && std::isfinite(focalLength), VLR_ERROR_INVALID_PARAMETER,
                    "focal length must be positive");
            withCamera(camera, [&](Camera& c) { c.setFocalLength(focalLength); });
        },
        camera, focalLength);
}

int vlrCameraSetSensorSize(vlr_camera camera, float width, float height)
{
    return apiCall(
        "vlrCameraSetSensorSize",
        [&] {
            // Both sides are checked together, so one bad side rejects the pair and neither side
            // is stored.
            require(width > 0.f && height > 0.f && std::isfinite(width) && std::isfinite(height),
                    VLR_ERROR_INVALID_PARAMETER, "sensor size must be positive");
            withCamera(camera, [&](Camera& c) { c.setSensorSize(width, height); });
        },
        camera, width, height);
}

int vlrCameraSetLensShift(vlr_camera camera, float shiftx, float shifty)
{
    return apiCall(
        "vlrCameraSetLensShift",
        [&] {
            api::requireFinite({shiftx, shifty});
            withCamera(camera, [&](Camera& c) { c.setLensShift(shiftx, shifty); });
        },
        camera, shiftx, shifty);
}

int vlrCameraSetOrthoWidth(vlr_camera camera, float width)
{
    return apiCall(
        "vlrCameraSetOrthoWidth",
        [&] {
            require(width > 0.f && std::isfinite(width), VLR_ERROR_INVALID_PARAMETER,
                    "ortho width must be positive");
            withCamera(camera, [&](Camera& c) { c.setOrthoWidth(width); });
        },
        camera, width);
}

int vlrCameraSetOrthoHeight(vlr_camera camera, float height)
{
    return apiCall(
        "vlrCameraSetOrthoHeight",
        [&] {
            require(height > 0.f && std::isfinite(height), VLR_ERROR_INVALID_PARAMETER,
                    "ortho height must be positive");
            withCamera(camera, [&](Camera& c) { c.setOrthoHeight(height); });
        },
        camera, height);
}

int vlrCameraSetNearPlane(vlr_camera camera, float nearPlane)
{
    return apiCall(
        "vlrCameraSetNearPlane",
        [&] {
            // Unlike the other lengths, zero is accepted for the near plane; negatives, NaN and
            // infinity are not.
            require(nearPlane >= 0.f && std::isfinite(nearPlane), VLR_ERROR_INVALID_PARAMETER,
                    "near plane must not be negative");
            withCamera(camera, [&](Camera& c) { c.setNearPlane(nearPlane); });
        },
        camera, nearPlane);
}

int vlrCameraSetFarPlane(vlr_camera camera, float farPlane)
{
    return apiCall(
        "vlrCameraSetFarPlane",
        [&] {
            // Unlike the other lengths, the far plane accepts positive infinity: only NaN and
            // values at or below zero fail.
            require(farPlane > 0.f && !std::isnan(farPlane), VLR_ERROR_INVALID_PARAMETER,
                    "far plane must be positive");
            withCamera(camera, [&](Camera& c) { c.setFarPlane(farPlane); });
        },
        camera, farPlane);
}

}  // extern "C"
