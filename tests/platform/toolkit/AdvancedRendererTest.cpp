/*
 * Tests how the host takes a renderer add-in's callback table through ProARRendererInitialize and
 * binds it to windows with ProTkAdvancedRendererSet. A global Recorder logs each callback the fake
 * table routes to and what init saw, including whether the window already counted as bound while
 * init ran. The fixture's SetUp clears both the host and the Recorder. Callbacks must be
 * initialized before a renderer is set, because Set without a table is refused with
 * PRO_TK_BAD_CONTEXT. The last test checks that failing to load an add-in library throws a
 * runtime_error that names the path and gives the loader's reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creo_host/AddInLibrary.h"
#include "creo_host/Host.h"
#include "creo_host/Scene.h"
#include "protk/ProAdvancedRenderer.h"
#include "protk/ProWindow.h"

namespace {

// What the fake add-in's callbacks saw.
struct Recorder {
    // Callback names in call order; enable entries carry their argument, for example "enable 1".
    std::vector<std::string> calls;
    void* initHandle = nullptr;
    int initHint = 0;
    // Set by recordInit from creo_host::rendererBound, so a test can see whether the binding
    // already exists before init returns.
    bool boundDuringInit = false;
    // Status that recordInit returns; a test sets it to -1 to make init fail.
    int initResult = 0;
} recorder;

// Records the handle and hint, asks the host for its current window in the middle of the callback,
// and returns initResult as its status.
extern "C" int recordInit(void* renderer, int hint)
{
    recorder.calls.push_back("init");
    recorder.initHandle = renderer;
    recorder.initHint = hint;
    int window = 0;
    ProWindowCurrentGet(&window);  // the host may be called back from init
    // With the current window at 1, true here means the host records the binding before it calls
    // init.
    recorder.boundDuringInit = creo_host::rendererBound(window);
    return recorder.initResult;
}

extern "C" int recordClose(void*)
{
    recorder.calls.push_back("close");
    return 0;
}

// Returns 5 so a test can see that callWindowRenderer passes the callback's own result back.
extern "C" int recordEnable(void*, int enable)
{
    recorder.calls.push_back("enable " + std::to_string(enable));
    return 5;
}

// Only init, close and renderingEnable are set; value-initialization leaves every other slot null.
ProARRendererCallbacks fakeCallbacks()
{
    ProARRendererCallbacks callbacks{};
    callbacks.init = recordInit;
    callbacks.close = recordClose;
    callbacks.renderingEnable = recordEnable;
    return callbacks;
}

class AdvancedRenderer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host is reset first so that no callbacks, bindings or windows carry over; the global
        // recorder outlives each test and is cleared next.
        creo_host::reset();
        recorder = Recorder();
    }
};

}  // namespace

TEST_F(AdvancedRenderer, HostKeepsItsOwnCopyOfTheTable)
{
    EXPECT_FALSE(creo_host::hasRendererCallbacks());
    EXPECT_EQ(ProARRendererInitialize(nullptr), PRO_TK_BAD_INPUTS);
    {
        // This table lives only in this block and is zeroed before the block ends, so a later call
        // through it can work only if Initialize kept its own copy.
        ProARRendererCallbacks callbacks = fakeCallbacks();
        ASSERT_EQ(ProARRendererInitialize(&callbacks), PRO_TK_NO_ERROR);
        callbacks = ProARRendererCallbacks{};
    }
    // Calls window 1's renderingEnable with argument 1; the 5 returned and the single "enable 1"
    // record show that the stored pointer was used.
    EXPECT_EQ(creo_host::callWindowRenderer(1, &ProARRendererCallbacks::renderingEnable, 1), 5);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"enable 1"});
}

TEST_F(AdvancedRenderer, SetCallsInitBeforeItHandsOutTheWindowsStableHandle)
{
    const ProARRendererCallbacks callbacks = fakeCallbacks();
    ASSERT_EQ(ProARRendererInitialize(&callbacks), PRO_TK_NO_ERROR);
    // The hint set here reaches init as its second argument, checked as 7 below.
    creo_host::setPixelFormatHint(7);

    void* first = nullptr;
    ASSERT_EQ(ProTkAdvancedRendererSet(1, 1, &first), PRO_TK_NO_ERROR);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(recorder.initHandle, first);
    EXPECT_EQ(recorder.initHint, 7);
    EXPECT_TRUE(recorder.boundDuringInit);
    EXPECT_TRUE(creo_host::rendererBound(1));
    EXPECT_EQ(creo_host::rendererHandle(1), first);

    void* again = nullptr;
    // Setting a window that is already bound returns the same handle without a second init.
    ASSERT_EQ(ProTkAdvancedRendererSet(1, 1, &again), PRO_TK_NO_ERROR);
    EXPECT_EQ(again, first);
    EXPECT_EQ(recorder.calls.size(), 1u) << "init runs once per binding";

    void* released = nullptr;
    // Flag 0 unbinds and still reports the handle; close is not called, as the later check of
    // calls shows.
    ASSERT_EQ(ProTkAdvancedRendererSet(0, 1, &released), PRO_TK_NO_ERROR);
    EXPECT_EQ(released, first);
    EXPECT_FALSE(creo_host::rendererBound(1));

    void* rebound = nullptr;
    // Rebinding runs init again but hands back the same handle, because the handle belongs to the
    // window rather than to the binding.
    ASSERT_EQ(ProTkAdvancedRendererSet(1, 1, &rebound), PRO_TK_NO_ERROR);
    EXPECT_EQ(rebound, first);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"init", "init"}));

    // A second window gets a handle of its own.
    const int other = creo_host::createWindow();
    void* otherHandle = nullptr;
    ASSERT_EQ(ProTkAdvancedRendererSet(1, other, &otherHandle), PRO_TK_NO_ERROR);
    EXPECT_NE(otherHandle, first);
}

TEST_F(AdvancedRenderer, SetRejectsWhatTheHostCannotDo)
{
    // A non-null sentinel, so any write by a failed call shows up as a changed pointer.
    void* handle = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(ProTkAdvancedRendererSet(1, 1, &handle), PRO_TK_BAD_CONTEXT) << "no callbacks yet";
    const ProARRendererCallbacks callbacks = fakeCallbacks();
    ASSERT_EQ(ProARRendererInitialize(&callbacks), PRO_TK_NO_ERROR);

    EXPECT_EQ(ProTkAdvancedRendererSet(1, 1, nullptr), PRO_TK_BAD_INPUTS);
    // Flag values other than 0 and 1 are bad inputs, and window 9 was never created.
    EXPECT_EQ(ProTkAdvancedRendererSet(2, 1, &handle), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProTkAdvancedRendererSet(1, 9, &handle), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(ProTkAdvancedRendererSet(0, 1, &handle), PRO_TK_BAD_CONTEXT) << "not bound";
    EXPECT_EQ(handle, reinterpret_cast<void*>(0x1)) << "failed calls write nothing";

    // Init now fails, and Set reports that as PRO_TK_GENERAL_ERROR.
    recorder.initResult = -1;
    EXPECT_EQ(ProTkAdvancedRendererSet(1, 1, &handle), PRO_TK_GENERAL_ERROR);
    EXPECT_FALSE(creo_host::rendererBound(1)) << "a failed init leaves the window unbound";
    EXPECT_EQ(handle, reinterpret_cast<void*>(0x1));
}

TEST_F(AdvancedRenderer, ClosingABoundWindowCallsItsCloseCallback)
{
    const ProARRendererCallbacks callbacks = fakeCallbacks();
    ASSERT_EQ(ProARRendererInitialize(&callbacks), PRO_TK_NO_ERROR);
    // This window never gets a renderer, which shows that closing it calls nothing.
    const int unbound = creo_host::createWindow();
    void* handle = nullptr;
    ASSERT_EQ(ProTkAdvancedRendererSet(1, 1, &handle), PRO_TK_NO_ERROR);
    // Drops the init record so that only close calls remain to be compared.
    recorder.calls.clear();

    creo_host::closeWindow(unbound);
    EXPECT_TRUE(recorder.calls.empty());
    creo_host::closeWindow(1);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"close"});
    EXPECT_EQ(creo_host::rendererHandle(1), nullptr);
}

TEST_F(AdvancedRenderer, ImageSizeIsForgottenWithTheWindowOnReset)
{
    // An image the size of the view pushed before the reset: 4 x 2 pixels.
    static unsigned char pixels[4 * 2 * 3] = {};
    ProARRendererCallbacks callbacks = fakeCallbacks();
    callbacks.viewport = [](void*, const double*, const double*, int, int, int, int) {
        return 0;
    };
    // Always hands out the same static buffer. With a 4 x 2 view pushed, requestImage copies 4 * 3
    // * 2 = 24 bytes, which is the whole buffer.
    callbacks.imageGet = [](void*, char** image, int*, int*, int*) {
        *image = reinterpret_cast<char*>(pixels);
        return 0;
    };
    callbacks.imageRelease = [](void*, void** image, int) {
        *image = nullptr;
        return 0;
    };
    // Captures callbacks by reference. Because reset clears the host's table, binding again has to
    // initialize it first.
    auto bindWindow = [&] {
        void* handle = nullptr;
        ASSERT_EQ(ProARRendererInitialize(&callbacks), PRO_TK_NO_ERROR);
        ASSERT_EQ(ProTkAdvancedRendererSet(1, 1, &handle), PRO_TK_NO_ERROR);
    };
    bindWindow();
    creo_host::View view;
    view.width = 4;
    view.height = 2;
    creo_host::pushView(1, view);
    EXPECT_EQ(creo_host::requestImage(1).pixels.size(), sizeof pixels);

    // Reset drops window 1 together with its view size, so the window comes back with no view.
    creo_host::reset();
    bindWindow();
    // The renderer still supplies an image, but with no size known the host copies no pixels.
    const creo_host::Image image = creo_host::requestImage(1);
    EXPECT_TRUE(image.hasImage);
    EXPECT_TRUE(image.pixels.empty()) << "no view was pushed to the new window 1";
}

// The error message is searched for both the path and the loader's own text.
TEST(AddInLibrary, LoadFailureNamesTheLibraryAndTheLoadersReason)
{
    try {
        creo_host::AddInLibrary library("/nonexistent/addin.so");
        FAIL() << "loaded a missing library";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/addin.so"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("No such file"), std::string::npos) << error.what();
    }
}
