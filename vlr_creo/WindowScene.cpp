// Scene building: the host's view, model tree, surfaces, triangle strips
// and lights into the window's scene description.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "protk/ProARScene.h"
#include "protk/ProAppearance.h"
#include "vlr/Assert.h"
#include "vlr/MaterialParameters.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/CreoProAppereance.h"
#include "vlr_creo/HostGeometry.h"
#include "vlr_creo/Window.h"

namespace vlr_creo {

namespace {

vlr::Float3 scaled(const double (&point)[3], float scale)
{
    return {static_cast<float>(point[0]) * scale, static_cast<float>(point[1]) * scale,
            static_cast<float>(point[2]) * scale};
}

// The renderer's far plane: its default, or the host's far clip (model
// units) where that reaches further, so that a model larger than the
// default shows whole. A nearer host clip keeps the default, which the
// renderer never cut a model by before.
double farPlaneOf(double hostFarClip, double scale)
{
    const double defaultFarPlane = vlr::DataCamera().farPlane;
    const double hostFarPlane = hostFarClip * scale;
    if (!std::isfinite(hostFarPlane) || !(hostFarPlane > defaultFarPlane)) return defaultFarPlane;
    // The renderer takes it in single precision.
    return std::min(hostFarPlane, static_cast<double>(std::numeric_limits<float>::max()));
}

}  // namespace

void Window::setViewport(const double* view, const double* projection, int width, int height, int, int)
{
    vlr::RendererThreaded& target = renderer("A view");
    VLR_ASSERT(view != nullptr && projection != nullptr);
    VLR_ASSERT(width > 0 && height > 0);

    // The host reads images of this size from now on, whether or not the
    // renderer can make frames of it.
    if (width != m_viewWidth || height != m_viewHeight) {
        m_creoFrameBuffer.resize(width, height);
        m_viewWidth = width;
        m_viewHeight = height;
    }
    if (target.resizeFrameBuffer(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height))) {
        m_settings.width = static_cast<std::uint32_t>(width);
        m_settings.height = static_cast<std::uint32_t>(height);
    }

    int projectionType = PRO_AR_PROJECTION_PERSPECTIVE;
    double fieldOfView = 0.0, aspect = 0.0, nearClip = 0.0, farClip = 0.0, focusDistance = 0.0;
    checkProStatus(ProARGetCameraParameters(m_handle.m_value, &projectionType, &fieldOfView, &aspect,
                                            &nearClip, &farClip, &focusDistance));

    const vlr::Matrix4x4 v = toFloat4x4(view);
    const vlr::Matrix4x4 p = toFloat4x4(projection);
    vlr::DataCamera& camera = m_scene.camera;
    camera.focalLength = 1.0;
    const float sensorWidth = 2.0f / p.m[0];
    camera.sensorWidth = sensorWidth;
    camera.sensorHeight = 2.0f / p.m[5];
    const float orthoWidth = std::sqrt(v.m[0] * v.m[0] + v.m[1] * v.m[1] + v.m[2] * v.m[2]) * sensorWidth;
    camera.orthoWidth = orthoWidth;
    const float aspectRatio = static_cast<float>(width) / static_cast<float>(height);
    camera.orthoHeight = camera.orthoWidth / static_cast<double>(aspectRatio);
    camera.lensShiftX = p.m[8] * 0.5f;
    camera.lensShiftY = p.m[9] * 0.5f;
    camera.useTransform = true;
    camera.transform = v;
    camera.transpose = false;
    camera.perspective = projectionType != PRO_AR_PROJECTION_ORTHOGRAPHIC;
    camera.farPlane = farPlaneOf(farClip, m_scene.scale);

    target.updateCamera(m_scene);
}

void Window::beginScene()
{
    m_modelsCounter = 0;
    m_pushed = PushedScene();
    m_pushed.open = true;
    // Strips belong to a surface of this scene, never to the last one's.
    m_currentShape.clear();
}

void Window::endScene()
{
    vlr::RendererThreaded& target = renderer("The end of a scene");
    if (m_pushed.open) hideWhatThisSceneLeftOut();
    m_pushed.open = false;
    m_currentShape.clear();
    m_scene.convertTextureOverrides();
    target.update(m_scene);
}

void Window::hideWhatThisSceneLeftOut()
{
    // Entries are never removed (the renderer keeps an SDK object per key),
    // so what the host no longer shows is switched off instead.
    for (auto& [key, shape] : m_scene.shapes) {
        const bool pushed = m_pushed.shapes.count(key) != 0;
        // A mesh that received no strips would otherwise show the geometry
        // an earlier scene gave it.
        const bool emptyMesh = m_pushed.meshes.count(key) != 0 && shape.vertecies.empty();
        shape.visible = pushed && !emptyMesh;
    }
    const vlr::Double3 dark{0.0, 0.0, 0.0};
    for (auto& [name, light] : m_scene.lightsPoint)
        if (m_pushed.lightsPoint.count(name) == 0) light.radiantPower = dark;
    for (auto& [name, light] : m_scene.lightsDirectional)
        if (m_pushed.lightsDirectional.count(name) == 0) light.radiantPower = dark;
    for (auto& [name, light] : m_scene.lightsSpot)
        if (m_pushed.lightsSpot.count(name) == 0) light.radiantPower = dark;
    for (auto& [name, light] : m_scene.lightsSky)
        if (m_pushed.lightsSky.count(name) == 0) light.skyScale = 0.0;
}

void Window::beginModel(const wchar_t* modelName, const double (*transform)[4], void*, void*, void*, void*,
                        int* result)
{
    if (result) *result = 3;
    VLR_ASSERT(modelName != nullptr && transform != nullptr);
    const std::wstring name(modelName);
    VLR_ASSERT(!name.empty());
    // Strips after a model begins belong to one of its surfaces.
    m_currentShape.clear();

    vlr::DataShape model;
    model.transpose = true;
    const vlr::Matrix4x4 m = toFloat4x4Transposed(transform);
    if (m_modelStack.empty()) {
        // Scaling last brings the whole transform, translation included,
        // from millimetres into renderer units.
        model.transform = vlr::multiply(scaleMatrix(static_cast<float>(m_scene.scale)), m);
    } else {
        const auto parent = m_scene.shapes.find(m_modelStack.back().key);
        if (parent != m_scene.shapes.end()) {
            model.parentName = parent->first;
            model.transform =
                vlr::multiply(vlr::multiply(parent->second.transform, m), childEpsilonRotation());
        }
    }
    model.localTransform = m;

    // A key is used once per scene: a repeated name takes the name followed
    // by the counter, skipping keys this scene already gave out. The counter
    // restarts with every scene, so a repeated scene reuses its keys.
    std::wstring key = name;
    while (m_pushed.shapes.count(key) != 0) key = name + std::to_wstring(m_modelsCounter++);
    m_pushed.shapes.insert(key);
    m_scene.shapes[key] = std::move(model);
    m_modelStack.push_back(OpenModel{key, 0});
}

void Window::endModel(void*)
{
    if (m_modelStack.empty()) throw std::runtime_error("A model ends that has not begun");
    m_modelStack.pop_back();
    m_currentShape.clear();
}

void Window::beginSurface(void* frontSurfaceProperties, void*)
{
    // The strips that follow belong to this surface's mesh; should the
    // surface fail before it has one, they are dropped rather than added to
    // the previous surface's mesh, whose material they do not have.
    m_currentShape.clear();
    VLR_ASSERT(frontSurfaceProperties != nullptr);
    if (m_modelStack.empty()) throw std::runtime_error("A surface outside any model");
    const CreoSurfaceProperties surfaceProperties(static_cast<ProSurfaceProperties>(frontSurfaceProperties));
    ProAppearance handle = nullptr;
    checkProStatus(ProSurfpropAppearanceGet(surfaceProperties.get(), &handle));
    const CreoAppearance appearance(handle);
    const std::wstring name = appearanceName(appearance);
    m_currentMaterial = name;
    // A material seen before keeps what the material editor made of it.
    if (m_scene.materialxNodes.count(name) == 0) {
        vlr::DataMaterialx material = vlr::createDefaultMaterialx();
        convertAppearance(appearance, material);
        convertTextures(surfaceProperties, appearance, material);
        m_scene.materialxNodes[name] = std::move(material);
    }
    addShape();
}

void Window::addShape()
{
    if (m_modelStack.empty()) throw std::runtime_error("A mesh outside any model");
    OpenModel& owner = m_modelStack.back();
    const auto model = m_scene.shapes.find(owner.key);
    VLR_ASSERT(model != m_scene.shapes.end());

    vlr::DataShape mesh;
    mesh.transpose = true;
    mesh.materialName = m_currentMaterial;
    mesh.parentName = owner.key;
    mesh.transform = model->second.transform;
    mesh.localTransform = model->second.localTransform;

    std::wstring key;
    do {
        key = owner.key + L"__" + std::to_wstring(owner.shapesCounter++);
    } while (m_pushed.shapes.count(key) != 0);
    m_pushed.shapes.insert(key);
    m_pushed.meshes.insert(key);
    m_currentShape = key;
    m_scene.shapes[key] = std::move(mesh);
}

void Window::addTriangleStrips(int stripCount, const int* stripLengths,
                               const ProARStripVertex* const* vertices, const ProARStripUv* const* uvs)
{
    if (stripCount <= 0) return;
    // Strips without a mesh to receive them are dropped: their surface
    // failed (and was reported) or none began.
    const auto mesh = m_currentShape.empty() ? m_scene.shapes.end() : m_scene.shapes.find(m_currentShape);
    if (mesh == m_scene.shapes.end()) return;
    appendTriangleStrips(mesh->second, stripCount, stripLengths, vertices, uvs);
}

void Window::setLights(int count, void** lights)
{
    if (count < 1) return;
    VLR_ASSERT(lights != nullptr);
    const float scale = static_cast<float>(m_scene.scale);
    for (int index = 0; index < count; ++index) {
        int type = 0;
        wchar_t nameBuffer[PRO_AR_LIGHT_NAME_SIZE] = {};
        double color[3] = {0.0, 0.0, 0.0};
        double spotAngle = 0.0;
        int enabled = 0;
        double position[3] = {0.0, 0.0, 0.0};
        double target[3] = {0.0, 0.0, 0.0};
        int castShadows = 0, fixedToView = 0, ambientOnly = 0;
        double shadowSoftness = 0.0, attenuation = 0.0, spotFalloff = 0.0, reserved = 0.0;
        double intensity = 0.0;
        checkProStatus(ProARBasicLightParametersGet(m_handle.m_value, lights[index], &type, nameBuffer, color,
                                                    &spotAngle, &enabled, position, target, &castShadows,
                                                    &shadowSoftness, &attenuation, &fixedToView, &intensity,
                                                    &spotFalloff, &ambientOnly, &reserved));
        nameBuffer[PRO_AR_LIGHT_NAME_SIZE - 1] = L'\0';
        const std::wstring name(nameBuffer);
        VLR_ASSERT(!name.empty());
        // A light switched off, or one this renderer cannot show, is left
        // out; the lights after it still count.
        if (enabled == 0) continue;

        const vlr::Float3 pos = scaled(position, scale);
        const vlr::Float3 tgt = scaled(target, scale);
        const vlr::Double3 power{color[0] * intensity, color[1] * intensity, color[2] * intensity};

        switch (type) {
        case PRO_AR_LIGHT_DIRECTIONAL: {
            vlr::DataLightDirectional& light = m_scene.lightsDirectional[name];
            light.radiantPower = power;
            light.reserved = 0.5;
            light.transform = lightToWorldMatrix(pos, tgt);
            light.transpose = true;
            m_pushed.lightsDirectional.insert(name);
            break;
        }
        case PRO_AR_LIGHT_POINT: {
            vlr::DataLightPoint& light = m_scene.lightsPoint[name];
            light.transform = translationMatrix(pos);
            light.transpose = true;
            light.radiantPower = power;
            m_pushed.lightsPoint.insert(name);
            break;
        }
        case PRO_AR_LIGHT_SPOT: {
            vlr::DataLightSpot& light = m_scene.lightsSpot[name];
            light.transform = lightToWorldMatrix(pos, tgt);
            light.transpose = true;
            light.radiantPower = power;
            // As the host gives it: the unit is the renderer's.
            light.innerAngle = spotAngle;
            light.outerAngle = spotAngle;
            m_pushed.lightsSpot.insert(name);
            break;
        }
        case PRO_AR_LIGHT_HDRI: {
            wchar_t path[PRO_AR_PATH_SIZE] = {};
            double brightness = 0.0, rotation = 0.0, blur = 0.0, hdriReserved = 0.0;
            int hdriShadows = 0, showBackground = 0, reflectionsOnly = 0;
            checkProStatus(ProARHDRILightParametersGet2(m_handle.m_value, lights[index], path, &brightness,
                                                        &hdriShadows, &showBackground, &rotation, &blur,
                                                        &reflectionsOnly, &hdriReserved));
            path[PRO_AR_PATH_SIZE - 1] = L'\0';
            vlr::DataLightEnvironment& light = m_scene.lightsEnvironment[name];
            light.transform =
                vlr::multiply(translationMatrix(pos), rotationYMatrix(static_cast<float>(rotation)));
            light.transpose = true;
            light.imagePath = path;
            break;
        }
        case PRO_AR_LIGHT_SKY: {
            double turbidity = 0.0;
            checkProStatus(ProARGSkyLightParametersGet(m_handle.m_value, lights[index], &turbidity));
            vlr::DataLightSky& light = m_scene.lightsSky[name];
            light.transform = translationMatrix(pos);
            light.transpose = true;
            light.skyScale = 1.0;
            light.direction = {0.0, 0.0, 0.0};
            light.reservedLast = 1.0;
            m_pushed.lightsSky.insert(name);
            break;
        }
        default:
            // Ambient light and types this renderer does not know.
            break;
        }
    }
}

}  // namespace vlr_creo
