/*
 * Drives the add-in's renderer callbacks as the host does, through creo_host::callRendererSlot
 * with a renderer handle, and checks each slot's effect on the Window that handle belongs to. One
 * table test walks every slot in protocol order, since later rows rely on state left by earlier
 * ones. The other tests cover how a new handle binds to the current host window, how Windows whose
 * host window closed without a callback are pruned, and how failures turn into statuses and log
 * lines. All tests share the WindowTest fixture's add-in, host windows and errors() log.
 */
#include <functional>

#include "WindowTestSupport.h"
#include "protk_testing/ProSceneTesting.h"
#include "tests/support/SdkCallLog.h"

using namespace window_test;

namespace {

using Callbacks = ProARRendererCallbacks;

// Adds nothing to WindowTest; the tests use its helpers startInCurrentWindow, windowOf, addIn and
// errors.
class Dispatch : public WindowTest {};

}  // namespace

// Rows run in order on one window: modelBegin must precede surfaceBegin and triangleStrips,
// sceneEnd comes after modelEnd, and close must be last because it removes the Window every check
// reads through window.
TEST_F(Dispatch, EverySlotReachesItsMember)
{
    const int id = startInCurrentWindow();
    Window* window = windowOf(id);
    ASSERT_NE(window, nullptr);
    // Stops the render thread so the rows start from a stopped renderer, which lets the two slot
    // 17 rows show m_started switching on and then off.
    window->viewPortRenderer()->stop();
    void* handle = creo_host::rendererHandle(id);
    // The viewport slot reads camera parameters from the host (the call
    // FailuresBecomeLoggedStatuses injects failures into), so a perspective camera is set before
    // dispatching.
    ASSERT_EQ(ProTestCameraSet(handle, PRO_AR_PROJECTION_PERSPECTIVE), 0);

    const creo_host::View view = smallView();
    const creo_host::Strip strip = squareStrip();
    // One strip of four vertices, which as a triangle strip is two triangles; the slot 12 row
    // checks 2 × 3 = 6 indices.
    const int lengths[] = {4};
    const ProARStripVertex* vertices[] = {strip.vertices.data()};
    const ProARStripUv* uvs[] = {strip.uvs.data()};
    const creo_host::Surface surface = plainSurface(L"m");
    const creo_host::Matrix identity = creo_host::identityMatrix();
    // modelBegin takes the transform as rows of four doubles, so the flat identity matrix is
    // viewed through that pointer type.
    const auto matrix = reinterpret_cast<const double(*)[4]>(identity.data());
    // A point light named lamp; the slot 16 row expects it filed under lightsPoint by that name.
    ProTestLight lightValues{PRO_AR_LIGHT_POINT, L"lamp",    {1, 1, 1}, 1.0, 0.0, 1,
                             {0, 0, 0},          {0, 0, -1}, nullptr,   0.0};
    ProARLight light = nullptr;
    ASSERT_EQ(ProTestLightCreate(&lightValues, &light), 0);
    int modelResult = 0;
    char* image = nullptr;
    // Start at -1 so the imageGet row can tell a written value from an untouched one.
    int format = -1, third = -1, fourth = -1;
    int anything = 0;
    // Kept so the init row can check that init replaces the renderer object rather than reusing
    // it.
    const vlr::RendererThreaded* firstRenderer = window->viewPortRenderer();

    auto call = [&](auto slot, auto... arguments) {
        return creo_host::callRendererSlot(handle, slot, arguments...);
    };
    // Check for slots that must do nothing: the shape count stays at the two made for model M and
    // no model is open.
    auto unchanged = [&] {
        EXPECT_EQ(window->scene().shapes.size(), 2u);
        EXPECT_EQ(window->openModelCount(), 0u);
    };
    // slot only labels the SCOPED_TRACE; invoke returns the callback's status and check inspects
    // its effect.
    const struct {
        int slot;
        std::function<int()> invoke;
        std::function<void()> check;
    } rows[] = {
        {0, [&] { return call(&Callbacks::init, PRO_PIXEL_RGB); },
         [&] {
             EXPECT_NE(window->viewPortRenderer(), firstRenderer) << "a new render thread object";
             EXPECT_EQ(window->bufferFormatHint(), PRO_PIXEL_RGB);
         }},
        {3,
         [&] { return call(&Callbacks::viewport, view.view.data(), view.projection.data(), 32, 24, 0, 0); },
         [&] {
             EXPECT_TRUE(window->scene().camera.useTransform);
         }},
        {4,
         [&] {
             // A repeated model name moves the counter on; the scene start
             // puts it back.
             for (int i = 0; i < 2; ++i) {
                 window->beginModel(L"Q", matrix, nullptr, nullptr, nullptr, nullptr, &modelResult);
                 window->endModel(nullptr);
             }
             // The counter must be non-zero here so the check after sceneBegin proves it was
             // reset.
             EXPECT_NE(window->modelsCounter(), 0u);
             // Drops the Q shapes so later rows count only what model M adds.
             window->scene().shapes.clear();
             return call(&Callbacks::sceneBegin);
         },
         [&] {
             EXPECT_EQ(window->modelsCounter(), 0u);
         }},
        {6,
         [&] {
             return call(&Callbacks::modelBegin, L"M", matrix, nullptr, nullptr, nullptr, nullptr,
                         &modelResult);
         },
         [&] {
             EXPECT_EQ(window->scene().shapes.count(L"M"), 1u);
             // modelBegin reports through its last pointer argument; the test expects 3 there.
             EXPECT_EQ(modelResult, 3);
         }},
        {9,
         [&] {
             return call(&Callbacks::surfaceBegin, static_cast<void*>(surface.properties),
                         static_cast<void*>(nullptr));
         },
         [&] {
             // The first surface of model M opens a shape named after the model with the suffix
             // __0.
             EXPECT_EQ(window->currentShape(), L"M__0");
         }},
        {12, [&] { return call(&Callbacks::triangleStrips, 1, lengths, vertices, uvs); },
         [&] {
             EXPECT_EQ(window->scene().shapes.at(L"M__0").indices.size(), 6u);
         }},
        {8, [&] { return call(&Callbacks::modelEnd, static_cast<void*>(nullptr)); },
         [&] {
             EXPECT_EQ(window->openModelCount(), 0u);
         }},
        {16, [&] { return call(&Callbacks::lights, 1, &light); },
         [&] {
             EXPECT_EQ(window->scene().lightsPoint.count(L"lamp"), 1u);
         }},
        {5,
         [&] {
             // Clears the SDK call log so the count below covers only this sceneEnd.
             vlrTestClearCallLog();
             return call(&Callbacks::sceneEnd);
         },
         [&] {
             EXPECT_EQ(test_support::countSdkCalls("vlrContextCreateMesh"), 1u)
                 << "the scene reached the renderer";
         }},
        {14, [&] { return call(&Callbacks::imageGet, &image, &format, &third, &fourth); },
         [&] {
             // imageGet hands out the frame buffer's own bytes rather than a copy, and writes 2
             // into its third output.
             EXPECT_EQ(image, window->creoFrameBuffer().imageBytes());
             EXPECT_EQ(third, 2);
         }},
        {15, [&] { return call(&Callbacks::imageRelease, reinterpret_cast<void**>(&image), 0); },
         [&] {
             // imageRelease clears the caller's pointer through the void** it receives.
             EXPECT_EQ(image, nullptr);
         }},
        {17, [&] { return call(&Callbacks::renderingEnable, 1); },
         [&] {
             EXPECT_TRUE(window->viewPortRenderer()->m_started);
         }},
        {17, [&] { return call(&Callbacks::renderingEnable, 0); },
         [&] {
             EXPECT_FALSE(window->viewPortRenderer()->m_started);
         }},
        {1, [&] { return call(&Callbacks::slot1); }, unchanged},
        {7,
         [&] {
             return call(&Callbacks::slot7, static_cast<void*>(&anything), static_cast<void*>(&anything));
         },
         unchanged},
        {10,
         [&] {
             return call(&Callbacks::slot10, static_cast<void*>(&anything), static_cast<void*>(&anything),
                         static_cast<void*>(&anything));
         },
         unchanged},
        {11,
         [&] {
             return call(&Callbacks::slot11, static_cast<void*>(&anything), static_cast<void*>(&anything));
         },
         unchanged},
        {13, [&] { return call(&Callbacks::slot13); }, unchanged},
        {18,
         [&] {
             return call(&Callbacks::slot18, static_cast<void*>(&anything), static_cast<void*>(&anything));
         },
         unchanged},
        {19, [&] { return call(&Callbacks::slot19, 5); }, unchanged},
        {20, [&] { return call(&Callbacks::slot20, static_cast<void*>(&anything)); }, unchanged},
        {2, [&] { return call(&Callbacks::close); },
         [&] {
             // After close the captured window pointer no longer names a live Window, so no row
             // may follow this one.
             EXPECT_EQ(windowOf(id), nullptr) << "closed windows leave the registry";
         }},
    };
    for (const auto& row : rows) {
        // Tags every failure inside the row with its slot number; EXPECT rather than ASSERT lets
        // the remaining rows still run.
        SCOPED_TRACE("slot " + std::to_string(row.slot));
        // On a non-zero status the accumulated error log is printed to explain it.
        EXPECT_EQ(row.invoke(), 0) << ::testing::PrintToString(errors());
        row.check();
    }
    // No slot, the no-op ones included, may have logged an error.
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
}

TEST_F(Dispatch, ANewHandleBindsToTheCurrentWindowOnce)
{
    int rendererA = 0, rendererB = 0, rendererC = 0;
    // With a null handle, callWindow creates the Window for the current host window, id 1, without
    // binding any handle.
    ASSERT_EQ(addIn().callWindow(nullptr, &Window::ignoreHandle), 0) << "a null handle creates the window";
    Window* first = windowOf(1);
    ASSERT_NE(first, nullptr);

    // An unknown handle arriving while window 1 is current and its Window has no handle yet is
    // bound to that Window.
    EXPECT_EQ(creo_host::callRendererSlot(&rendererA, &Callbacks::slot13), 0);
    EXPECT_EQ(first->handle().m_value, &rendererA);

    // Another window is current now: the known handle still finds its own,
    // and no Window is made for the new current one.
    const int second = creo_host::createWindow();
    creo_host::setCurrentWindow(second);
    // The bound handle still reaches window 1 while another host window is current.
    EXPECT_EQ(creo_host::callRendererSlot(&rendererA, &Callbacks::sceneBegin), 0);
    // Dispatch for a known handle never creates a Window for the current host window.
    EXPECT_EQ(windowOf(second), nullptr);

    // Broken protocol: an unknown handle for a window without a Window, and
    // a second handle for a window that has one.
    EXPECT_EQ(creo_host::callRendererSlot(&rendererB, &Callbacks::slot13), -1);
    creo_host::setCurrentWindow(1);
    // Window 1 keeps rendererA; a second handle for it is refused with -1 and logged.
    EXPECT_EQ(creo_host::callRendererSlot(&rendererC, &Callbacks::slot13), -1);
    EXPECT_EQ(first->handle().m_value, &rendererA);
    EXPECT_EQ(errors(),
              (std::vector<std::string>{
                  "Unknown renderer handle: window " + std::to_string(second) + " has no renderer window",
                  "Unknown renderer handle: window 1 already has another one"}));
    // The refused calls left only the one Window.
    EXPECT_EQ(addIn().windows().windows().size(), 1u);
}

TEST_F(Dispatch, AStoppedWindowTheHostClosesLeavesNothingBehind)
{
    const int first = startInCurrentWindow();
    void* handle = creo_host::rendererHandle(first);
    // stopRender unbinds the handle while the Window itself stays.
    ASSERT_EQ(addIn().callWindow(nullptr, &Window::stopRender), 0);
    EXPECT_EQ(windowOf(first)->handle().m_value, nullptr);
    EXPECT_EQ(addIn().windows().findByHandle(handle), addIn().windows().end())
        << "the released handle no longer names the window";

    // The host closes the window without a callback (it no longer renders
    // through the add-in); the next command in another window finds it gone.
    const int second = creo_host::createWindow();
    creo_host::setCurrentWindow(second);
    // Closed on the host side only: the add-in gets no callback and still holds the Window.
    creo_host::closeWindow(first);
    // The next command, run in window second, prunes Windows whose host window is gone.
    ASSERT_EQ(addIn().callWindow(nullptr, &Window::ignoreHandle), 0);
    EXPECT_EQ(windowOf(first), nullptr) << "its renderer, SDK context and threads are gone";
    EXPECT_NE(windowOf(second), nullptr);
    // Only the Window of the second host window is left.
    EXPECT_EQ(addIn().windows().windows().size(), 1u);
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());

    // A stopped window the host still has stays, renderer and all.
    startInCurrentWindow();
    // Stops the renderer of the current window, second.
    ASSERT_EQ(addIn().callWindow(nullptr, &Window::stopRender), 0);
    const int third = creo_host::createWindow();
    creo_host::setCurrentWindow(third);
    // Pruning during a command in third keeps second, which the host still has open.
    ASSERT_EQ(addIn().callWindow(nullptr, &Window::ignoreHandle), 0);
    ASSERT_NE(windowOf(second), nullptr);
    EXPECT_NE(windowOf(second)->viewPortRenderer(), nullptr);
}

TEST_F(Dispatch, FailuresBecomeLoggedStatuses)
{
    const int id = startInCurrentWindow();
    // Same start as the table test: a started window with its render thread stopped, driven
    // through its handle.
    windowOf(id)->viewPortRenderer()->stop();
    void* handle = creo_host::rendererHandle(id);
    const creo_host::View view = smallView();

    const struct {
        bool ignoreErrors;
        int injected;  // 0: a failure of the add-in's own
        int status;
        std::string logged;
    } rows[] = {
        {false, PRO_TK_E_NOT_FOUND, PRO_TK_E_NOT_FOUND, "PRO_TK_E_NOT_FOUND"},
        {true, PRO_TK_E_NOT_FOUND, 0, "PRO_TK_E_NOT_FOUND"},
        {false, -80, -80, ""},
        {false, 0, -1, "A model ends that has not begun"},
        {true, 0, 0, "A model ends that has not begun"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.logged + (row.ignoreErrors ? " ignored" : ""));
        // The option is read at dispatch time, so each row can set it on the live add-in just
        // before its call.
        addIn().m_options.m_ignoreRenderErrors = row.ignoreErrors;
        // Cleared per row so errors() holds only this row's line.
        m_log.clear();
        int status = 0;
        // A non-zero injected code fails a host call inside viewport; zero instead makes modelEnd
        // fail inside the add-in, since no model was begun.
        if (row.injected != 0) {
            // The host status is passed up unchanged, or as 0 when errors are ignored, and logged
            // by its code's name, an empty line for -80.
            creo_host::injectFailure("ProARGetCameraParameters", 1, row.injected);
            status = creo_host::callRendererSlot(handle, &Callbacks::viewport, view.view.data(),
                                                 view.projection.data(), 32, 24, 0, 0);
        } else {
            status = creo_host::callRendererSlot(handle, &Callbacks::modelEnd, nullptr);
        }
        // A failure of the add-in's own becomes -1; ignoring errors turns any failure into 0.
        EXPECT_EQ(status, row.status);
        // The message is logged whether or not the error is ignored.
        EXPECT_EQ(errors(), std::vector<std::string>{row.logged});
    }
}
