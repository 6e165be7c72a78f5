// One host graphics window: turns the scene the host pushes through its
// renderer callbacks into a scene description, renders it on a thread of
// its own and hands the frames back to the host.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include "protk/ProAdvancedRenderer.h"
#include "vlr/DataScene.h"
#include "vlr/RendererSettings.h"
#include "vlr/RendererThreaded.h"
#include "vlr_creo/CreoFrameBuffer.h"
#include "vlr_creo/DisplaySyncronize.h"
#include "vlr_creo/MaterialsManager.h"
#include "vlr_creo/ObservableHandle.h"

namespace vlr_creo {

// Every member runs on the host's thread. A member that meets a broken host
// protocol throws; the dispatch turns that into a log record and a status.
class Window {
public:
    using ClosedSignal = boost::signals2::signal<void(Window*)>;
    using HandleChangedSlot = std::function<void(void* newHandle, void* oldHandle)>;

    // Loads the render settings of the working directory.
    explicit Window(int id);
    // Stops and joins the render thread.
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int id() const { return m_id; }
    // The renderer handle; the registry re-files the window at each change.
    ObservableHandle& handle() { return m_handle; }
    const ObservableHandle& handle() const { return m_handle; }
    boost::signals2::connection connectHandleChanged(const HandleChangedSlot& slot);
    boost::signals2::connection connectClosed(const ClosedSignal::slot_type& slot);

    // Scene building, one member per host callback.
    void setViewport(const double* view, const double* projection, int width, int height, int, int);
    void beginScene();
    // Hides what this scene did not push, then hands the scene to the
    // render thread object.
    void endScene();
    void beginModel(const wchar_t* modelName, const double (*transform)[4], void*, void*, void*, void*,
                    int* result);
    void endModel(void*);
    void beginSurface(void* frontSurfaceProperties, void*);
    void addTriangleStrips(int stripCount, const int* stripLengths, const ProARStripVertex* const* vertices,
                           const ProARStripUv* const* uvs);
    void setLights(int count, void** lights);
    // Starts a new mesh in the innermost open model.
    void addShape();

    // Callbacks the host only announces.
    void ignoreHandle() {}
    void ignoreItem(void*, void*) {}
    void ignoreTriple(void*, void*, void*) {}
    void ignoreInt(int) {}
    void ignoreIntPointer(void*) {}

    // Render control and images.
    void initRenderer(int bufferFormatHint);
    // Replaces the render thread object (after the settings or materials
    // changed), sends it the whole scene and starts it when the old one ran.
    void recreateRenderer();
    void startRender();
    void stopRender();
    void enableRendering(int enable);
    // Stops rendering and announces the close; the registry then destroys
    // this window, so nothing may use it afterwards.
    void close();
    void getImage(char** image, int* pixelFormat, int* third, int* fourth);
    void releaseImage(void** p_image, int);
    void loadSettings();
    void saveSettings();
    // Binds the first renderer handle.
    void setHandle(void* handle);
    void exportGltf();
    void saveViewportScreenshot();

    // Dialog actions: each runs a modal dialog, then brings the render
    // thread object in line with what the user changed.
    // The render settings; a device change rebuilds the renderer, and the
    // settings are saved.
    void openViewPortSettings();
    // The material editor on the window's materials; the renderer is
    // rebuilt with what was edited.
    void openMaterialEditor();
    // Lets the user pick one of the window's materials and surfaces to show
    // it; the picked surfaces get it as their host appearance.
    void assignMaterial();

    // What the callbacks and the render control leave behind, for tests.
    vlr::DataScene& scene() { return m_scene; }
    vlr::RendererSettings& settings() { return m_settings; }
    vlr::RendererThreaded* viewPortRenderer() const { return m_viewPortRenderer.get(); }
    CreoFrameBuffer& creoFrameBuffer() { return m_creoFrameBuffer; }
    std::uint64_t modelsCounter() const { return m_modelsCounter; }
    std::size_t openModelCount() const { return m_modelStack.size(); }
    const std::wstring& currentShape() const { return m_currentShape; }
    int bufferFormatHint() const { return m_bufferFormatHint; }
    std::uint64_t lastIterations() const { return m_lastIterations; }

private:
    // A model open between its begin and end, with the number of its next
    // mesh: each open model counts its own meshes, so a nested model does
    // not renumber its parent's.
    struct OpenModel {
        std::wstring key;
        std::uint64_t shapesCounter = 0;
    };

    int m_id;
    ObservableHandle m_handle;
    MaterialsManager m_materialsManager;
    vlr::DataScene m_scene;
    std::uint64_t m_modelsCounter = 0;
    DisplaySyncronize m_displaySyncronize;
    // -1 until the host initialises the window as a renderer.
    int m_bufferFormatHint = -1;
    std::deque<OpenModel> m_modelStack;
    std::wstring m_currentShape;
    std::wstring m_currentMaterial;
    vlr::RendererSettings m_settings;
    std::unique_ptr<vlr::RendererThreaded> m_viewPortRenderer;
    CreoFrameBuffer m_creoFrameBuffer;
    // The render thread object's frame serial at the last conversion: a
    // count that never goes back, so a restarted render cannot repeat it.
    std::uint64_t m_lastIterations = 0;
    ClosedSignal m_closedSignal;

    // What the scene being pushed wrote, so the end of the scene can hide
    // what an earlier scene left behind.
    struct PushedScene {
        bool open = false;
        std::unordered_set<std::wstring> shapes;  // model and mesh keys
        std::unordered_set<std::wstring> meshes;
        std::unordered_set<std::wstring> lightsPoint;
        std::unordered_set<std::wstring> lightsDirectional;
        std::unordered_set<std::wstring> lightsSpot;
        std::unordered_set<std::wstring> lightsSky;
    };

    void hideWhatThisSceneLeftOut();
    // A render thread object made from m_settings; when that fails with
    // settings from the file, the failure is logged and the defaults are
    // used instead.
    std::unique_ptr<vlr::RendererThreaded> makeRenderer();
    // The default settings at the window's current size, with the cache
    // folder of the start-up options.
    void useDefaultSettings();
    vlr::RendererThreaded& renderer(const char* action);
    // A new render thread object in place of the old one, the image
    // converter at the window's size; with the window's scene when
    // withScene.
    void replaceRenderer(bool withScene);
    // Saves the batch image and asks the host to end; what fails is tried
    // again at the next image request.
    void endBatch(vlr::RendererThreaded& source);
    std::wstring settingsFilePath() const;

    PushedScene m_pushed;
    // The size of the last view, 0 before the first: the size of the image
    // the host reads, whatever size the renderer's frame has.
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    // The batch end has begun and not yet succeeded; the image was saved.
    bool m_batchEndPending = false;
    bool m_batchImageSaved = false;
    // m_settings came from the settings file and no renderer was made from
    // them yet.
    bool m_settingsFromFile = false;
};

// The id of the host's current graphics window.
int currentWindowId();

}  // namespace vlr_creo
