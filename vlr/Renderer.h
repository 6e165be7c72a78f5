// One SDK context and everything made in it for the scene of one window:
// synchronises the scene description into SDK objects, renders passes and
// keeps the latest resolved image in system memory.
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <string>

#include "vlr/Context.h"
#include "vlr/Contextx.h"
#include "vlr/CoreScene.h"
#include "vlr/FrameBufferSysmem.h"
#include "vlr/MaterialSystem.h"
#include "vlr/RendererSettings.h"

namespace vlr {

class Plugin;
struct DataCamera;
struct DataImage;
struct DataLightEnvironment;
struct DataScene;
struct DataShape;

// No locks of its own: RendererThreaded serialises the calls.
class Renderer {
public:
    // The largest frame a Renderer makes. Its frames cost 51 bytes a pixel
    // (the passes' sums and the resolved image inside the SDK, 16 each; the
    // copy in system memory, 16; the host's RGB image, 3), so the largest,
    // 8192 x 8192 pixels or the same count in another shape, takes 3.4 GB.
    static constexpr std::uint32_t MaxFrameSide = 16384;
    static constexpr std::uint64_t MaxFramePixels = std::uint64_t{8192} * 8192;
    // Empty when frames of this size can be made, else the reason.
    static std::string frameSizeFault(std::uint32_t width, std::uint32_t height);

    // The settings take effect here only. A frame size beyond the largest
    // throws std::length_error before any SDK object is made.
    Renderer(const Plugin& plugin, const RendererSettings& settings);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Makes the SDK objects the core scene lacks and sends every entry's
    // current values to the ones it has.
    void update(const DataScene& scene);
    void updateCamera(const DataCamera& camera, double scale);
    // Resolves the passes so far into the output, then renders one more.
    void render();
    // Copies the output to system memory when a pass was resolved since.
    void updateFrameBuffer();
    // Starts progressive rendering again.
    void clearFrameBuffers();
    // True when the size changed. On failure both frame buffers keep the
    // old size; a size beyond the largest throws std::length_error.
    bool resizeFrameBuffer(std::uint32_t width, std::uint32_t height);
    // Throws std::runtime_error naming the path when the SDK cannot write
    // the file or the path holds what a save may not replace (see
    // SaveTarget; the SDK is then not called), after an error record saying
    // why.
    void exportGltf(const std::wstring& path);

    const CoreScene& core() const { return m_core; }

private:
    void traversalShapes(const DataScene& scene);
    void traversalImages(const DataScene& scene);
    void traversalMaterialNodes(const DataScene& scene);
    void traversalMaterialLinksAndImages(const DataScene& scene);
    void traversalMaterialxNodes(const DataScene& scene);
    void traversalMaterialxConnections(const DataScene& scene);
    void traversalShapeMaterialLinks(const DataScene& scene);
    void traversalLightsPoint(const DataScene& scene);
    void traversalLightsDirectional(const DataScene& scene);
    void traversalLightsSpot(const DataScene& scene);
    void traversalLightsEnvironment(const DataScene& scene);
    void traversalLightsSky(const DataScene& scene);

    // Logs, once per key and reason, why the image cannot be used.
    void reportImageFault(const std::wstring& key, const DataImage& image, const std::exception& failure);
    // After a failed resize: the old AOV buffer becomes the output again.
    void reattachAOV() noexcept;
    void rebuildShape(const std::wstring& key, const DataShape& shape, std::uint64_t geometry);
    // Gives the mesh the material node or uber material the record names;
    // false when the core scene has neither.
    bool linkShapeMaterial(const DataShape& shape, Shape& target);
    // False (with a warning) when the light's image cannot be loaded.
    bool loadEnvironmentImage(const std::wstring& name, const DataLightEnvironment& light);

    RendererSettings m_settings;

public:
    // The device in use (m_creationFlags) is read by the host side.
    Context m_context;

private:
    MaterialSystem m_materialSystem;
    Contextx m_contextx;
    FrameBufferSysmem m_aovFrameBuffer;

public:
    // Its system-memory copy is what the host side shows and saves.
    FrameBufferSysmem m_outputFrameBuffer;

private:
    CoreScene m_core;
    // The reason each image that failed to load was last reported with: a
    // failing image is tried at every update but reported to the user once
    // (again when the reason changes).
    std::map<std::wstring, std::string> m_imageFaults;
};

}  // namespace vlr
