/*
 * Tests the host's Win32 common dialogs for opening a file and choosing a colour. Answers are
 * queued ahead of each call, and an empty queue means the user cancels. The open-file tests check
 * which queued paths are accepted into the caller's buffer and which leave it unchanged. They also
 * cover the buffer-too-small error and the logged form of each request. Every test resets the host
 * before and after it runs.
 */
#include <gmock/gmock.h>

#include <cwchar>
#include <string>

#include "creo_host/Host.h"
#include "protk_testing/Win32Testing.h"
#include "win32/commdlg.h"

namespace {

class Win32Choosers : public ::testing::Test {
protected:
    void SetUp() override { creo_host::reset(); }
    void TearDown() override { creo_host::reset(); }

    // An open request as the image choosers make it; the buffer starts with
    // `initial`.
    BOOL open(const wchar_t* initial = L"", DWORD maxFile = MAX_PATH)
    {
        // At most MAX_PATH - 1 characters are copied, so the zeroed last element stays the
        // terminator.
        std::wcsncpy(m_file, initial, MAX_PATH - 1);
        OPENFILENAMEW request{};
        request.lStructSize = sizeof request;
        request.hwndOwner = GetActiveWindow();
        request.lpstrFile = m_file;
        request.nMaxFile = maxFile;
        // The filter is a run of description and pattern pairs; the literal's own terminator
        // supplies the final double null.
        request.lpstrFilter = L"Jpg\0*.JPG\0Jpeg\0*.JPEG\0Png\0*.png\0Bmp\0*.bmp\0";
        request.nFilterIndex = 1;
        // OFN_FILEMUSTEXIST and OFN_PATHMUSTEXIST are 0x1000 and 0x800, logged below as 0x1800.
        request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
        return GetOpenFileNameW(&request);
    }

    wchar_t m_file[MAX_PATH] = {};
};

}  // namespace

TEST_F(Win32Choosers, OpenFileAnswersWithTheQueuedPathEmptyChoiceOrCancel)
{
    const struct {
        const wchar_t* answer;  // null: cancel
        BOOL result;
        const wchar_t* file;
    } cases[] = {
        {L"C:\\textures\\wood.PNG", 1, L"C:\\textures\\wood.PNG"},
        {L"/home/u/photo.jpg", 1, L"/home/u/photo.jpg"},
        {L"/a/b.Bmp", 1, L"/a/b.Bmp"},
        {L"", 1, L""},
        {nullptr, 0, L"start"},
        {L"/a/model.gltf", 0, L"start"},
        {L"/a/png", 0, L"start"},
    };
    // Accepted answers are copied into the buffer whatever the case of their extension; an answer
    // outside the filter, or without an extension, fails like a cancel and leaves "start".
    for (const auto& c : cases) {
        Win32TestQueueOpenFileAnswer(c.answer);
        EXPECT_EQ(open(L"start"), c.result) << (c.answer ? c.answer : L"cancel");
        EXPECT_STREQ(m_file, c.file);
    }
    EXPECT_EQ(open(L"start"), 0) << "nothing queued: the user cancels";
}

TEST_F(Win32Choosers, OpenFileRefusesPathsThatDoNotFitAndMalformedRequests)
{
    Win32TestQueueOpenFileAnswer(L"/a/long-name.png");
    // "/a/long-name.png" needs 16 characters plus a terminator, but only 10 fit, so the call fails
    // and the first element reports the 17 needed.
    EXPECT_EQ(open(L"", 10), 0);
    EXPECT_EQ(CommDlgExtendedError(), DWORD{FNERR_BUFFERTOOSMALL});
    EXPECT_EQ(m_file[0], 17) << "the size the path needs, its terminator included";
    EXPECT_EQ(open(L""), 0);
    // A cancel clears the extended error that the previous failure set.
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "a cancel";
    EXPECT_EQ(GetOpenFileNameW(nullptr), 0);
    OPENFILENAMEW wrongSize{};
    // A request whose size field is not sizeof(OPENFILENAMEW) is refused.
    wrongSize.lStructSize = 12;
    EXPECT_EQ(GetOpenFileNameW(&wrongSize), 0);

    creo_host::clearCallLog();
    Win32TestQueueOpenFileAnswer(L"/a/b.png");
    open(L"old.png");
    // The log shows the filter's nulls as bars, the buffer's start text and MAX_PATH as 260.
    EXPECT_THAT(
        creo_host::callLog(),
        ::testing::Contains("GetOpenFileNameW(size=" + std::to_string(sizeof(OPENFILENAMEW)) +
                            ", owner=ptr, filter=\"Jpg|*.JPG|Jpeg|*.JPEG|Png|*.png|Bmp|*.bmp\", "
                            "filterIndex=1, file=\"old.png\", maxFile=260, fileTitle=null, initialDir=null, "
                            "flags=0x1800)"));
}

TEST_F(Win32Choosers, ColorChooserAnswersWithTheQueuedColourOrCancel)
{
    COLORREF custom[16] = {};
    CHOOSECOLORA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = GetActiveWindow();
    // COLORREF keeps red in the low byte, so RGB(127, 63, 255) is logged as 0xFF3F7F.
    request.rgbResult = RGB(127, 63, 255);
    request.lpCustColors = custom;
    // CC_RGBINIT and CC_FULLOPEN are 0x1 and 0x2, logged as 0x3.
    request.Flags = CC_RGBINIT | CC_FULLOPEN;

    creo_host::clearCallLog();
    Win32TestQueueColorAnswer(1, RGB(255, 0, 0));
    EXPECT_NE(ChooseColorA(&request), 0);
    EXPECT_EQ(request.rgbResult, RGB(255, 0, 0));
    EXPECT_EQ(GetRValue(request.rgbResult), 255);
    EXPECT_THAT(creo_host::callLog(),
                ::testing::Contains("ChooseColorA(size=" + std::to_string(sizeof request) +
                                    ", owner=ptr, color=0xFF3F7F, custom=ptr, flags=0x3)"));

    Win32TestQueueColorAnswer(0, 0);
    EXPECT_EQ(ChooseColorA(&request), 0);
    // A cancel fails and keeps the colour from the previous answer.
    EXPECT_EQ(request.rgbResult, RGB(255, 0, 0)) << "a cancel leaves the colour";
    EXPECT_EQ(ChooseColorA(&request), 0) << "nothing queued: the user cancels";
    EXPECT_EQ(ChooseColorA(nullptr), 0);
}
