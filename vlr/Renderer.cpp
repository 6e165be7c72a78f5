/*
 * Keeps SDK render objects in step with a DataScene and renders into a pair of frame buffers.
 * update walks the scene in a fixed order: shapes, camera, images, material nodes and their links,
 * uber materials and their connections, shape-material links, commits, then each kind of light.
 * Each traversal creates a core object under the scene's key on first sight and otherwise sends
 * the values again. render resolves the AOV buffer into the output buffer, renders, and bumps the
 * output revision, which updateFrameBuffer compares before copying. An image or environment light
 * that fails to load is logged and left out, not thrown.
 */
#include "vlr/Renderer.h"

#include <ostream>
#include <stdexcept>
#include <utility>

#include "vlr/Assert.h"
#include "vlr/DataScene.h"
#include "vlr/Error.h"
#include "vlr/FileWriteCall.h"
#include "vlr/ImageFileFault.h"
#include "vlr/LogRecord.h"
#include "vlr/Plugin.h"
#include "vlr/SaveTarget.h"
#include "vlr/ShapeGeometry.h"
#include "vlr/Utf8.h"
#include "vlrsdk/vlr_gltf.h"

namespace vlr {

namespace {

namespace severity = boost::log::trivial;

std::string quoted(const std::wstring& text)
{
    return "\"" + toUtf8(text) + "\"";
}

std::string quoted(const char* text)
{
    return std::string("\"") + text + "\"";
}

void requireFrameSize(std::uint32_t width, std::uint32_t height)
{
    // An empty fault string means the size is acceptable.
    const std::string fault = Renderer::frameSizeFault(width, height);
    if (!fault.empty()) throw std::length_error(fault);
}

const RendererSettings& withFrameSizeChecked(const RendererSettings& settings)
{
    requireFrameSize(settings.width, settings.height);
    return settings;
}

}  // namespace

std::string Renderer::frameSizeFault(std::uint32_t width, std::uint32_t height)
{
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // A zero side is refused first; for example, 600 and 0 give "Frame size 600x0 has no pixels".
    if (width == 0 || height == 0) return "Frame size " + size + " has no pixels";
    // The product is taken in 64 bits, so two large 32-bit sides cannot wrap around to a small
    // pixel count.
    if (width > MaxFrameSide || height > MaxFrameSide || std::uint64_t{width} * height > MaxFramePixels)
        return "Frame size " + size + " is larger than the renderer can hold: at most " +
               std::to_string(MaxFramePixels) + " pixels (8192x8192) and " + std::to_string(MaxFrameSide) +
               " on a side";
    return std::string();
}

// The frame size is checked inside the first initializer, so a bad size throws std::length_error
// from the member initialisers and no Renderer is made.
Renderer::Renderer(const Plugin& plugin, const RendererSettings& settings)
    : m_settings(withFrameSizeChecked(settings)),
      m_context(plugin, settings.shaderCachePath.c_str(), settings.creationFlags),
      m_materialSystem(m_context),
      m_contextx(m_materialSystem),
      // The passes accumulate inside the SDK; only the output is read back.
      m_aovFrameBuffer(m_context, settings.width, settings.height, FrameBufferSysmem::SystemCopy::None),
      m_outputFrameBuffer(m_context, settings.width, settings.height),
      m_core(m_context, m_contextx, m_materialSystem)
{
    logRecord(severity::trace, "Renderer::Renderer()");
    // The AOV buffer must be attached to the context before any pass renders into it.
    m_context.setAOV(m_aovFrameBuffer.frameBuffer());
    // Booleans go to the SDK as 1 or 0 through the unsigned-parameter setter.
    m_context.setParameter1u("preview", settings.preview ? 1 : 0);
    m_context.setParameter1f("raycastepsilon", static_cast<float>(settings.rayCastEpsilon));
    m_context.setParameter1u("maxRecursion", settings.maxRecursion);
    m_context.setParameter1u("texturecompression", settings.textureCompression ? 1 : 0);
    // Both buffers start cleared, so the first copy does not show stale contents.
    m_aovFrameBuffer.clear();
    m_outputFrameBuffer.clear();
}

Renderer::~Renderer() = default;

void Renderer::update(const DataScene& scene)
{
    // Shapes come first so that the shape-material links at the end of the update find them.
    traversalShapes(scene);
    updateCamera(scene.camera, scene.scale);
    // The camera is set on the core scene before the scene is set on the context.
    m_core.scene.setCamera(m_core.camera);
    m_context.setScene(m_core.scene);
    // Images must exist before the link pass below, which looks them up in m_core.images.
    traversalImages(scene);
    // Nodes are all created in this pass and linked in the next, so a node can link to another
    // that comes later in the map. Uber materials follow the same two-pass order.
    traversalMaterialNodes(scene);
    traversalMaterialLinksAndImages(scene);
    traversalMaterialxNodes(scene);
    traversalMaterialxConnections(scene);
    // Shapes are linked only after both kinds of material exist, because a shape may name either.
    traversalShapeMaterialLinks(scene);
    // Commits run after every value and connection of this update is set, so each uber material is
    // committed once per update.
    for (auto& [id, material] : m_core.materialxNodes) material.commit();
    traversalLightsPoint(scene);
    traversalLightsDirectional(scene);
    traversalLightsSpot(scene);
    traversalLightsEnvironment(scene);
    traversalLightsSky(scene);
}

void Renderer::updateCamera(const DataCamera& camera, double scale)
{
    logRecord(severity::trace, "Renderer::updateCamera()");
    camera.apply(m_core.camera, scale);
}

void Renderer::render()
{
    logRecord(severity::trace, "Renderer::render()");
    // The AOV buffer is resolved into the output buffer before the pass runs, and the revision is
    // bumped after it.
    m_context.resolveFrameBuffer(m_aovFrameBuffer.frameBuffer(), m_outputFrameBuffer.frameBuffer());
    m_context.render();
    ++m_outputFrameBuffer.m_revision;
}

void Renderer::updateFrameBuffer()
{
    logRecord(severity::trace, "Renderer::updateFrameBuffer()");
    // The copy happens only while the two revision counters differ, so calling this again without
    // a render in between does nothing.
    if (m_outputFrameBuffer.m_revision != m_outputFrameBuffer.m_copiedRevision)
        m_outputFrameBuffer.copyToBuffer();
}

void Renderer::clearFrameBuffers()
{
    // With every revision zeroed, updateFrameBuffer copies nothing until the next render bumps the
    // output revision.
    m_aovFrameBuffer.m_revision = 0;
    m_aovFrameBuffer.m_copiedRevision = 0;
    m_outputFrameBuffer.m_revision = 0;
    m_outputFrameBuffer.m_copiedRevision = 0;
    m_aovFrameBuffer.clear();
    m_outputFrameBuffer.clear();
}

bool Renderer::resizeFrameBuffer(std::uint32_t width, std::uint32_t height)
{
    logRecord(severity::trace, "Renderer::resizeFrameBuffer()");
    // A bad size throws before anything is touched, and an unchanged size returns false with both
    // buffers kept as they are.
    requireFrameSize(width, height);
    VLR_ASSERT(m_outputFrameBuffer.width() == m_aovFrameBuffer.width());
    VLR_ASSERT(m_outputFrameBuffer.height() == m_aovFrameBuffer.height());
    if (width == m_outputFrameBuffer.width() && height == m_outputFrameBuffer.height()) return false;

    // Both new buffers exist and the new AOV buffer is attached before
    // either old one is given up, so a failure leaves the pair as it was,
    // still the same size and attached.
    auto output = m_outputFrameBuffer.prepareResize(width, height);
    // Both replacement buffers are made before the old AOV buffer is detached, so a failure here
    // leaves the old pair attached.
    auto aov = m_aovFrameBuffer.prepareResize(width, height);
    m_context.detachAOV();
    try {
        m_context.setAOV(*aov.frameBuffer);
    } catch (...) {
        // When the new buffer cannot be attached, the old one is attached again and the original
        // exception is passed on.
        reattachAOV();
        throw;
    }
    // Both buffers are committed only after attach succeeds, and both are then cleared and reset
    // to revision 0, as in clearFrameBuffers.
    m_outputFrameBuffer.commitResize(std::move(output));
    m_aovFrameBuffer.commitResize(std::move(aov));
    m_aovFrameBuffer.clear();
    m_outputFrameBuffer.clear();
    m_aovFrameBuffer.m_revision = 0;
    m_aovFrameBuffer.m_copiedRevision = 0;
    m_outputFrameBuffer.m_revision = 0;
    m_outputFrameBuffer.m_copiedRevision = 0;
    return true;
}

void Renderer::reattachAOV() noexcept
{
    try {
        // This function is noexcept, so a failed reattach can only be logged.
        m_context.setAOV(m_aovFrameBuffer.frameBuffer());
    } catch (const std::exception& e) {
        // Nothing more to fall back on: the passes fail until a resize
        // succeeds.
        logRecord(severity::error, [&](std::ostream& out) {
            out << "The frame buffer could not be attached again: " << e.what();
        });
    }
}

void Renderer::exportGltf(const std::wstring& path)
{
    // The SDK takes a narrow path, so the wide path is converted to UTF-8 once and used for the
    // checks, messages and export.
    const std::string narrowPath = toUtf8(path);
    const std::string failure = "Can't export to GLTF scene " + quoted(narrowPath.c_str());
    // The message names the file only; why it was not written, which tells
    // the user what to mend, is logged beside it.
    const auto fail = [&](const std::string& cause) {
        logRecord(severity::error, [&](std::ostream& out) {
            out << "The glTF scene " << quoted(narrowPath.c_str()) << " was not written: " << cause;
        });
        // The thrown message stays the same for every cause; only the log tells them apart.
        throw std::runtime_error(failure);
    };
    // Whatever the exporter would do with it, a folder, FIFO or device in
    // the file's place is not handed over.
    const SaveTarget target(narrowPath);
    // A non-empty refusal stops the export before the exporter is called.
    if (!target.refusal().empty()) fail(target.refusal());
    // Exactly one scene, the core scene, is exported, matching the count of 1 passed below.
    const vlr_scene scenes[] = {m_core.scene.handle()};
    // The export runs inside callWritingFile, which returns the SDK status together with a cause.
    const FileWriteStatus exported = callWritingFile([&] {
        return vlrExportToGLTF(narrowPath.c_str(), m_context.handle(), nullptr, m_contextx.handle(), scenes,
                               1, 0);
    });
    // The cause is appended only when it is non-zero. For example, a failing status with cause 0
    // logs just errorMessage(status).
    if (exported.status != 0)
        fail(std::string(errorMessage(exported.status)) +
             (exported.cause != 0 ? ": " + causeText(exported.cause) : std::string()));
}

void Renderer::traversalShapes(const DataScene& scene)
{
    logRecord(severity::trace, "Renderer::traversalShapes()");
    for (const auto& [key, shape] : scene.shapes) {
        // Shapes are matched to core shapes by the scene's key.
        const auto existing = m_core.shapes.find(key);
        if (existing != m_core.shapes.end()) {
            // An edited mesh: the SDK mesh keeps the arrays it was made
            // from, so it is made again.
            if (!shape.vertecies.empty()) {
                const std::uint64_t geometry = geometryFingerprint(shape);
                // operator[] yields 0 for a key with no stored fingerprint, so such a shape is
                // compared against 0.
                if (geometry != m_core.shapeGeometry[key]) {
                    rebuildShape(key, shape, geometry);
                    // The rebuild already applies values and links the material, so the loop moves
                    // on.
                    continue;
                }
            }
            shape.apply(existing->second);
            continue;
        }
        // A new shape without vertices is skipped and logged again at every update until it gets
        // them.
        if (shape.vertecies.empty()) {
            logRecord(severity::debug, [&](std::ostream& out) {
                out << "Shape " << quoted(key) << " doesn't have payload (vertices). Ignore shape";
            });
            continue;
        }
        Shape created = createShape(m_context, shape);
        shape.apply(created);
        m_core.scene.attachShape(created);
        m_core.shapes.emplace(key, std::move(created));
        // The fingerprint is stored under the same key, for the comparison in later updates.
        m_core.shapeGeometry[key] = geometryFingerprint(shape);
    }
}

void Renderer::rebuildShape(const std::wstring& key, const DataShape& shape, std::uint64_t geometry)
{
    // The replacement is made, given its values and material, and attached to the scene before the
    // old mesh is erased. If creation throws, the old mesh stays in place.
    Shape replacement = createShape(m_context, shape);
    shape.apply(replacement);
    if (!shape.materialName.empty()) linkShapeMaterial(shape, replacement);
    m_core.scene.attachShape(replacement);

    // Deleting the old mesh takes it out of the scene.
    m_core.shapes.erase(key);
    // erase runs before emplace, because emplace does nothing when the key is still present.
    m_core.shapes.emplace(key, std::move(replacement));
    m_core.shapeGeometry[key] = geometry;
}

void Renderer::traversalImages(const DataScene& scene)
{
    logRecord(severity::trace, "Renderer::traversalImages()");
    for (const auto& [key, image] : scene.images) {
        // An image is made once per key; later updates never reload or change it.
        if (m_core.images.count(key) != 0) continue;
        try {
            // Pixels handed over in memory win over a path. An entry with neither is stored as
            // nothing and clears any earlier fault.
            if (!image.pixels.empty()) {
                m_core.images.emplace(key, createImage(m_context, image));
            } else if (!image.path.empty()) {
                m_core.images.emplace(key, Image(m_context, toUtf8(image.path).c_str()));
            }
            // Clearing the fault on success lets a later failure of the same key be reported
            // again.
            m_imageFaults.erase(key);
        } catch (const std::exception& e) {
            logRecord(severity::warning, [&](std::ostream& out) {
                out << "Image " << quoted(key) << " didn't loaded. Error " << quoted(e.what())
                    << ". Image ingored";
            });
            // The warning above is logged at every update, while the error from reportImageFault
            // is logged only once per distinct fault.
            reportImageFault(key, image, e);
        }
    }
}

void Renderer::reportImageFault(const std::wstring& key, const DataImage& image,
                                const std::exception& failure)
{
    // A file the user named (a texture chosen in a dialog, say) is judged
    // by what the file system shows; an image handed over as pixels by the
    // renderer's words alone.
    const bool file = image.pixels.empty();
    const std::string fault = file ? imageFileFault(image.path, failure) : failure.what();
    // try_emplace stores the first fault for a key. A repeat of the same text returns without
    // logging, while a different text replaces it and is logged.
    auto [reported, added] = m_imageFaults.try_emplace(key, fault);
    if (!added && reported->second == fault) return;
    reported->second = fault;
    logRecord(severity::error, [&](std::ostream& out) {
        out << (file ? "Texture image file " : "Texture image ") << quoted(file ? image.path : key)
            << " is left out: " << fault;
    });
}

void Renderer::traversalMaterialNodes(const DataScene& scene)
{
    logRecord(severity::trace, "Renderer::traversalMaterialNodes()");
    for (const auto& [name, node] : scene.materialNodes) {
        const auto existing = m_core.materialNodes.find(name);
        if (existing != m_core.materialNodes.end()) {
            // An existing node only gets its inputs sent again; its type is never changed.
            node.applyInputs(existing->second);
            continue;
        }
        MaterialNode created(m_materialSystem, node.type);
        node.applyInputs(created);
        m_core.materialNodes.emplace(name, std::move(created));
    }
}

void Renderer::traversalMaterialLinksAndImages(const DataScene& scene)
{
    logRecord(severity::trace, "Renderer::traversalMaterialLinksAndImages()");
    for (const auto& [name, node] : scene.materialNodes) {
        const auto existing = m_core.materialNodes.find(name);
        // A scene node with no core node is skipped with a warning, and its links are not applied.
        if (existing == m_core.materialNodes.end()) {
            logRecord(severity::warning, [&](std::ostream& out) {
                out << "Material " << quoted(name)
                    << " not found in core. It may be not created or destroyed. See traversalMaterial for "
                       "more "
                       "information";
            });
            continue;
        }
        // Image links are applied before node links for each node.
        node.applyImageLinks(existing->second, m_core.images);
        node.applyNodeLinks(existing->second, m_core.materialNodes);
    }
}

void Renderer::traversalMaterialxNodes(const DataScene& scene)
{
    logRecord(severity::trace, "Renderer::traversalMaterialxNodes()");
    for (const auto& [id, material] : scene.materialxNodes) {
        const auto existing = m_core.materialxNodes.find(id);
        if (existing != m_core.materialxNodes.end()) {
            // An existing uber material only gets its values sent again; its type is fixed when it
            // is made.
            material.applyValues(existing->second);
            continue;
        }
        Materialx created(m_contextx, material.type);
        material.applyValues(created);
        m_core.materialxNodes.emplace(id, std::move(created));
    }
}

void Renderer::traversalMaterialxConnections(const DataScene& scene)
{
    logRecord(severity::trace, "Renderer::traversalMaterialxConnections()");
    for (const auto& [id, material] : scene.materialxNodes) {
        const auto existing = m_core.materialxNodes.find(id);
        if (existing == m_core.materialxNodes.end()) {
            logRecord(severity::warning, [&](std::ostream& out) {
                out << "Process materialx node " << quoted(id)
                    << " not found in core. See traversalMaterialxNodes for more info";
            });
            continue;
        }
        // Connections to material nodes are applied before connections to other uber materials,
        // and all are looked up by key in the core maps.
        material.applyNodeConnections(existing->second, m_core.materialNodes);
        material.applyMaterialxConnections(existing->second, m_core.materialxNodes);
    }
}

void Renderer::traversalShapeMaterialLinks(const DataScene& scene)
{
    logRecord(severity::trace, "Renderer::traversalShapeMaterialLinks()");
    for (const auto& [key, shape] : scene.shapes) {
        // A shape without a material name is skipped at debug level.
        if (shape.materialName.empty()) {
            logRecord(severity::debug, [&](std::ostream& out) {
                out << "Shape " << quoted(key) << " doesn't have material. Ignore";
            });
            continue;
        }
        const auto existing = m_core.shapes.find(key);
        if (existing == m_core.shapes.end()) {
            logRecord(severity::warning, [&](std::ostream& out) {
                out << "Shape " << quoted(key)
                    << " not found in core. See shape traversal for more information";
            });
            continue;
        }
        // A false return means the name matched neither material nodes nor uber materials.
        if (!linkShapeMaterial(shape, existing->second))
            logRecord(severity::warning, [&](std::ostream& out) {
                out << "Didn't found material for shape " << quoted(key) << ". Material not in core";
            });
    }
}

bool Renderer::linkShapeMaterial(const DataShape& shape, Shape& target)
{
    // A material node wins over an uber material of the same name.
    const auto node = m_core.materialNodes.find(shape.materialName);
    if (node != m_core.materialNodes.end()) {
        target.setMaterial(node->second);
        return true;
    }
    const auto material = m_core.materialxNodes.find(shape.materialName);
    if (material != m_core.materialxNodes.end()) {
        material->second.attachToShape(target);
        return true;
    }
    return false;
}

namespace {

// Make the light the core scene lacks, or send the values again.
template <typename Light, typename DataLight, typename Apply>
void synchroniseLights(Context& context, Scene& coreScene,
                       std::unordered_map<std::wstring, Light>& coreLights,
                       const std::unordered_map<std::wstring, DataLight>& lights, Apply apply)
{
    // Lights are matched to core lights by name. A new light gets its values before it is attached
    // to the scene, and is stored only after that.
    for (const auto& [name, light] : lights) {
        const auto existing = coreLights.find(name);
        if (existing != coreLights.end()) {
            apply(light, existing->second);
            continue;
        }
        // Every light type used here is made from the context alone.
        Light created(context);
        apply(light, created);
        coreScene.attachLight(created);
        coreLights.emplace(name, std::move(created));
    }
}

}  // namespace

void Renderer::traversalLightsPoint(const DataScene& scene)
{
    logRecord(severity::trace, "Renderer::traversalLightsPoint()");
    synchroniseLights(m_context, m_core.scene, m_core.lightsPoint, scene.lightsPoint,
                      [](const DataLightPoint& light, LightPoint& target) { light.apply(target); });
}

void Renderer::traversalLightsDirectional(const DataScene& scene)
{
    logRecord(severity::trace, "Renderer::traversalLightsDirectional()");
    synchroniseLights(
        m_context, m_core.scene, m_core.lightsDirectional, scene.lightsDirectional,
        [](const DataLightDirectional& light, LightDirectional& target) { light.apply(target); });
}

void Renderer::traversalLightsSpot(const DataScene& scene)
{
    logRecord(severity::trace, "Renderer::traversalLightsSpot()");
    synchroniseLights(m_context, m_core.scene, m_core.lightsSpot, scene.lightsSpot,
                      [](const DataLightSpot& light, LightSpot& target) { light.apply(target); });
}

void Renderer::traversalLightsEnvironment(const DataScene& scene)
{
    logRecord(severity::trace, "Renderer::traversalLightsEnvironment()");
    for (const auto& [name, light] : scene.lightsEnvironment) {
        // A light whose image cannot be loaded is left out (and tried again
        // at the next update) rather than failing every update after it.
        if (!loadEnvironmentImage(name, light)) continue;
        const auto existing = m_core.lightsEnvironment.find(name);
        if (existing != m_core.lightsEnvironment.end()) {
            // The light gets the core images so it can look up the image that loadEnvironmentImage
            // stored under its path.
            light.apply(existing->second, m_context, m_core.images);
            continue;
        }
        LightEnvironment created(m_context);
        light.apply(created, m_context, m_core.images);
        m_core.scene.attachLight(created);
        m_core.lightsEnvironment.emplace(name, std::move(created));
    }
}

bool Renderer::loadEnvironmentImage(const std::wstring& name, const DataLightEnvironment& light)
{
    // Environment images share m_core.images, keyed by their path. An entry already under that
    // key, from an earlier update or a texture of that key, is reused and not loaded again.
    if (m_core.images.count(light.imagePath) != 0) return true;
    try {
        m_core.images.emplace(light.imagePath, Image(m_context, toUtf8(light.imagePath).c_str()));
        return true;
    } catch (const std::exception& e) {
        logRecord(severity::warning, [&](std::ostream& out) {
            out << "Environment light " << quoted(name) << " image " << quoted(light.imagePath)
                << " didn't loaded. Error " << quoted(e.what()) << ". Light ignored";
        });
        // Nothing is stored on failure, so the next update tries the load again.
        return false;
    }
}

void Renderer::traversalLightsSky(const DataScene& scene)
{
    logRecord(severity::trace, "Renderer::traversalLightsSky()");
    synchroniseLights(m_context, m_core.scene, m_core.lightsSky, scene.lightsSky,
                      [](const DataLightSky& light, LightSky& target) { light.apply(target); });
}

}  // namespace vlr
