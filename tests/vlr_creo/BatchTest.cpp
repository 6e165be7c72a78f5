#include "WindowTestSupport.h"

using namespace window_test;

namespace {

class Batch : public WindowTest {
protected:
    // Renders until waitFor iterations are done, then asks for the image.
    creo_host::Image renderAndRequest(std::uint32_t limit, std::uint32_t waitFor)
    {
        addIn().m_options.m_maxIterationsCount = limit;
        const int id = startInCurrentWindow();
        Window* window = windowOf(id);
        EXPECT_NE(window, nullptr);
        creo_host::Scene scene;
        scene.view = smallView();
        scene.models = {
            creo_host::Model{L"PLATE", creo_host::identityMatrix(), {plainSurface(L"m")}, {}, {}}};
        EXPECT_FALSE(creo_host::firstFailure(creo_host::pushScene(id, scene)));
        EXPECT_TRUE(waitForIterations(*window, waitFor));
        return creo_host::requestImage(id);
    }

    fs::path imagePath() const { return m_workdir.path() / "batch.png"; }
};

}  // namespace

TEST_F(Batch, ReachingTheLimitSavesTheImageAndEndsTheHost)
{
    addIn().m_options.m_saveImagePath = imagePath().wstring();
    const creo_host::Image image = renderAndRequest(3, 3);
    EXPECT_EQ(image.status, 0);
    EXPECT_TRUE(fs::exists(imagePath()));
    EXPECT_GT(fs::file_size(imagePath()), 0u);
    EXPECT_TRUE(creo_host::endRequested());
    EXPECT_EQ(image.pixelFormat, -1) << "the last request writes no outputs";
    EXPECT_EQ(image.third, -1);
}

TEST_F(Batch, WithoutAPathTheHostIsOnlyEnded)
{
    const creo_host::Image image = renderAndRequest(2, 2);
    EXPECT_EQ(image.status, 0);
    EXPECT_TRUE(creo_host::endRequested());
    EXPECT_FALSE(fs::exists(imagePath()));
}

TEST_F(Batch, BelowTheLimitNothingEnds)
{
    addIn().m_options.m_saveImagePath = imagePath().wstring();
    const creo_host::Image image = renderAndRequest(1000000, 1);
    EXPECT_EQ(image.pixelFormat, PRO_PIXEL_RGB);
    EXPECT_FALSE(creo_host::endRequested());
    EXPECT_FALSE(fs::exists(imagePath()));
}

TEST_F(Batch, AFailedEndRequestIsReported)
{
    creo_host::injectFailure("ProEngineerEnd", 1, PRO_TK_GENERAL_ERROR);
    const creo_host::Image image = renderAndRequest(1, 1);
    EXPECT_EQ(image.status, PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(errors(), std::vector<std::string>{"PRO_TK_GENERAL_ERROR"});
}
