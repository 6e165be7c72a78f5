/*
 * Tests the drawing area component, which records each draw call instead of painting. A fixture
 * adds Area to layout L of dialog D. drawNode issues a fixed sequence of colour, font and shape
 * calls, and calls() turns the recorded list into text. The first test checks that each primitive
 * records the colour and font in effect when it ran, and that refused calls record nothing. The
 * second renders the record to SVG with ui::svg and shows that only what was drawn since the last
 * Clear appears.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "protk/ProUIDialog.h"
#include "protk/ProUIDrawingarea.h"
#include "protk/ProUILayout.h"
#include "tests/platform/toolkit/DialogFixture.h"

using namespace dialog_test;
namespace ui = protk::ui;
using ::testing::HasSubstr;

namespace {

class DrawingArea : public LayoutDialogTest {
protected:
    void SetUp() override
    {
        LayoutDialogTest::SetUp();
        if (HasFatalFailure()) return;
        const ProUIGridopts place = at(0, 0);
        ASSERT_EQ(ProUILayoutDrawingareaAdd("D", "L", "Area", &place), 0);
    }

    // Describes each recorded call with ui::describe, in recording order.
    static std::vector<std::string> calls()
    {
        std::vector<std::string> described;
        const std::optional<ui::Component> area = ui::component("D", "Area");
        for (const ui::DrawCall& call : area->drawCalls) described.push_back(ui::describe(call));
        return described;
    }

    // A node: outline, header with its title, one port with its label.
    static void drawNode(bool selected)
    {
        // The port rectangle sits 5 units left of the box so that its ellipse straddles the box's
        // left edge.
        const ProUIRectangle box{100, 100, 200, 36};
        const ProUIRectangle header{100, 100, 200, 16};
        const ProUIRectangle port{95, 118, 10, 10};
        const ProUIPoint title{100, 100};
        const ProUIPoint label{110, 116};
        // Clearing first makes each drawNode call replace the picture rather than add to it.
        ASSERT_EQ(ProUIDrawingareaClear("D", "Area"), 0);
        ASSERT_EQ(ProUIDrawingareaFgcolorSet("D", "Area", selected ? 3 : 0), 0);
        ASSERT_EQ(ProUIDrawingareaRectDraw("D", "Area", &box), 0);
        ASSERT_EQ(ProUIDrawingareaFgcolorSet("D", "Area", 8), 0);
        ASSERT_EQ(ProUIDrawingareaRectFill("D", "Area", &header), 0);
        ASSERT_EQ(ProUIDrawingareaFontstyleSet("D", "Area", 8), 0);
        ASSERT_EQ(ProUIDrawingareaFgcolorSet("D", "Area", 0), 0);
        ASSERT_EQ(ProUIDrawingareaStringDraw("D", "Area", &title, L"Generic <Material>"), 0);
        ASSERT_EQ(ProUIDrawingareaFgcolorSet("D", "Area", 10), 0);
        ASSERT_EQ(ProUIDrawingareaEllipseFill("D", "Area", &port), 0);
        ASSERT_EQ(ProUIDrawingareaFgcolorSet("D", "Area", 0), 0);
        ASSERT_EQ(ProUIDrawingareaEllipseDraw("D", "Area", &port), 0);
        ASSERT_EQ(ProUIDrawingareaFontstyleSet("D", "Area", 1), 0);
        ASSERT_EQ(ProUIDrawingareaStringDraw("D", "Area", &label, L"Diffuse Color"), 0);
    }
};

}  // namespace

TEST_F(DrawingArea, RecordsEveryDrawCallInOrderWithTheColourAndFontThatHeld)
{
    ASSERT_EQ(ProUIDrawingareaBackgroundcolorSet("D", "Area", 0x01F0F0F0), 0);
    drawNode(false);
    // The background is logged in decimal, so 0x01F0F0F0 appears as 32567536; every shape carries
    // the foreground set before it, and strings also carry the font style.
    EXPECT_THAT(calls(),
                ::testing::ElementsAre("Background(32567536)", "Clear", "Foreground(0)",
                                       "RectDraw(100, 100, 200, 36) color=0", "Foreground(8)",
                                       "RectFill(100, 100, 200, 16) color=8", "FontStyle(8)", "Foreground(0)",
                                       "String(100, 100, \"Generic <Material>\") color=0 font=8",
                                       "Foreground(10)", "EllipseFill(95, 118, 10, 10) color=10",
                                       "Foreground(0)", "EllipseDraw(95, 118, 10, 10) color=0",
                                       "FontStyle(1)", "String(110, 116, \"Diffuse Color\") color=0 font=1"));

    const ProUIRectangle negative{0, 0, -1, 5};
    // Each status is computed while the array is initialised, so the calls run in the listed
    // order.
    const struct {
        const char* what;
        int status;
    } refused[] = {
        {"colour beyond the table", ProUIDrawingareaFgcolorSet("D", "Area", 16)},
        {"negative colour", ProUIDrawingareaFgcolorSet("D", "Area", -1)},
        {"font style", ProUIDrawingareaFontstyleSet("D", "Area", 16)},
        {"negative size", ProUIDrawingareaRectFill("D", "Area", &negative)},
        {"null rectangle", ProUIDrawingareaRectDraw("D", "Area", nullptr)},
        {"null text", ProUIDrawingareaStringDraw("D", "Area", nullptr, L"x")},
    };
    for (const auto& c : refused) EXPECT_EQ(c.status, PRO_TK_BAD_INPUTS) << c.what;
    // Still the 15 entries from drawNode with its background, so no refused call was recorded.
    EXPECT_EQ(calls().size(), 15u) << "a refused call draws nothing";
    // A refused colour also leaves the current foreground as it was.
    EXPECT_EQ(ui::component("D", "Area")->foreground, 0);

    // The parent must be a layout and the child a drawing area; the first call names the dialog as
    // parent, the second names the layout as its own child.
    EXPECT_EQ(ProUILayoutDrawingareaRemove("D", "D", "Area"), PRO_TK_INVALID_TYPE)
        << "the dialog is no layout";
    EXPECT_EQ(ProUILayoutDrawingareaRemove("D", "L", "L"), PRO_TK_INVALID_TYPE);
    ASSERT_EQ(ProUILayoutDrawingareaRemove("D", "L", "Area"), 0);
    EXPECT_FALSE(ui::component("D", "Area"));
}

TEST_F(DrawingArea, PictureShowsWhatWasDrawnSinceTheLastClear)
{
    ASSERT_EQ(ProUIDrawingareaBackgroundcolorSet("D", "Area", 0x01F0F0F0), 0);
    drawNode(true);
    // The selected node, drawn in colour 3, is cleared by the second drawNode, which draws the
    // unselected one.
    drawNode(false);
    const std::string picture = ui::svg("D", "Area");
    EXPECT_THAT(picture,
                HasSubstr("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"310\" height=\"146\">"));
    EXPECT_THAT(picture, HasSubstr("<rect width=\"100%\" height=\"100%\" fill=\"#f0f0f0\"/>"));
    EXPECT_THAT(picture, HasSubstr("<rect x=\"100\" y=\"100\" width=\"200\" height=\"36\" fill=\"none\" "
                                   "stroke=\"#000000\"/>"))
        << "the unselected outline";
    EXPECT_THAT(picture, ::testing::Not(HasSubstr("stroke=\"#e03c31\""))) << "the selected one was cleared";
    // The port rectangle {95, 118, 10, 10} becomes an ellipse centred at 100,123 with radii 5.
    EXPECT_THAT(picture, HasSubstr("<ellipse cx=\"100\" cy=\"123\" rx=\"5\" ry=\"5\" fill=\"#f08c1e\"/>"));
    // Text is XML-escaped, so the angle brackets in the title become entities.
    EXPECT_THAT(picture, HasSubstr(">Generic &lt;Material&gt;</text>"));
    EXPECT_THAT(picture, HasSubstr("font-weight=\"bold\""));

    // Only the low 24 bits go into the colour text: 0x01123456 gives #123456.
    EXPECT_EQ(ui::colorText(0x01123456), "#123456");
    EXPECT_EQ(ui::svg("D", "L"), "") << "a layout is no drawing area";
    EXPECT_EQ(ui::svg("D", "Nothing"), "");
}
