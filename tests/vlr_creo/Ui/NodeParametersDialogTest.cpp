/*
 * Tests the node parameters dialog, which edits a copy of a material. edit queues the user's
 * operations followed by a close, constructs the dialog on the material, copies material() out and
 * then checks two things: that the dialog is gone, and that no queued operation was logged as
 * failed. The tests cover the table rows, number, name and mode inputs, the colour and file
 * choosers fed with queued answers, writing an edited copy back through the manager, and cleanup
 * after a failed construction. Parameter ids are given as plain constants next to the library's
 * texture id.
 */
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "vlr/MaterialParameters.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/MaterialMap.h"
#include "vlr_creo/MaterialsManager.h"
#include "vlr_creo/Ui/NodeParametersDialog.h"

namespace {

using test_support::toolkitCallsNamed;
using ui_test::expectDumpMatchesFile;
using ui_test::hostComponent;
using vlr::DataMaterialx;
using vlr::DataMaterialxValue;
using vlr::Double4;
using vlr_creo::Ui::NodeParametersDialog;
namespace ui = protk::ui;

constexpr const char* Dialog = "NodeParametersDialog";

constexpr std::uint32_t DiffuseColor = 256;
constexpr std::uint32_t CoatingWeight = 279;
constexpr std::uint32_t CoatingMode = 281;
constexpr std::uint32_t ReflectionMode = 265;
constexpr std::uint32_t SheenWeight = 289;
constexpr std::uint32_t ThinSurface = 274;
// Taken from the library so it matches the id the dialog treats as this texture.
constexpr std::uint32_t DiffuseColorTexture = vlr::ParameterDiffuseColorTexture;

// A material with one parameter of each kind of value cell.
DataMaterialx sampleMaterial()
{
    DataMaterialx material;
    material.name = L"Sample";
    material.setValue(DiffuseColor, DataMaterialxValue(Double4{0.8, 0.8, 0.8, 1.0}));
    material.setValue(CoatingWeight, DataMaterialxValue(Double4{0.1, 0.2, 0.3, 0.4}));
    material.setValue(SheenWeight, DataMaterialxValue(Double4{0.0, 0.0, 0.0, 1.0}));
    material.setValue(CoatingMode, DataMaterialxValue(std::uint32_t{1}));
    material.setValue(ThinSurface, DataMaterialxValue(std::uint32_t{0}));
    // This stored path is the one the file chooser is expected to open on in the path tests.
    material.setTextureOverride(DiffuseColorTexture, L"/textures/old.png");
    return material;
}

Double4 double4(const DataMaterialx& material, std::uint32_t id)
{
    // at() throws when the id has no four-number value, so a missing value fails the test instead
    // of comparing a default.
    return material.double4Values.at(id);
}

class NodeParametersDialogTest : public ui_test::UiTest {
protected:
    // Runs the dialog on the material with the user's operations, then
    // closes it; the edited copy. Every operation must be done.
    static DataMaterialx edit(const DataMaterialx& material, std::vector<ui::Operation> operations)
    {
        // The close goes last so the run ends only after every caller operation has been
        // performed.
        operations.push_back(ui::close());
        ui::queue(Dialog, std::move(operations));
        DataMaterialx edited;
        {
            NodeParametersDialog dialog(material);
            // Copied while the dialog is alive, because the returned material belongs to it.
            edited = dialog.material();
        }
        EXPECT_FALSE(ui::exists(Dialog));
        // Any log line containing one of these failure words fails the test and prints the line.
        for (const std::string& line : ui::operationLog())
            for (const char* failure : {"refused", "not found", "wrong kind", "invalid", "threw", "no exit"})
                EXPECT_EQ(line.find(failure), std::string::npos) << line;
        return edited;
    }

    // A user operation that types the text into the input and leaves it.
    static std::vector<ui::Operation> typeInto(const std::string& input, const std::wstring& text)
    {
        // The value is committed only when the focus leaves, so typing without focusOut would
        // leave the copy unchanged.
        return {ui::type(input, text), ui::focusOut(input)};
    }

    static std::vector<ui::Operation> join(std::vector<std::vector<ui::Operation>> parts)
    {
        std::vector<ui::Operation> joined;
        // Flattens the parts in order, moving each operation out of its part.
        for (auto& part : parts)
            for (auto& operation : part) joined.push_back(std::move(operation));
        return joined;
    }
};

TEST_F(NodeParametersDialogTest, ShowsTheDefaultMaterialParameterByParameter)
{
    std::string dump;
    // The library default is used so the stored dump shows every row the dialog builds for it.
    const DataMaterialx material = vlr::createDefaultMaterialx();
    const DataMaterialx edited = edit(material, {ui::run([&] { dump = ui::dump(Dialog); })});
    expectDumpMatchesFile(dump, "NodeParametersDefault.dump");

    // Closing without an edit leaves the copy as it came.
    EXPECT_EQ(edited.name, material.name);
    // Field by field, since these are the parts the dialog can change.
    EXPECT_EQ(edited.double4Values, material.double4Values);
    EXPECT_EQ(edited.uintValues, material.uintValues);
    EXPECT_EQ(edited.textureOverrides, material.textureOverrides);
    EXPECT_TRUE(errors().empty());
}

TEST_F(NodeParametersDialogTest, RowsFollowTheLabelsWithOneRowPerLabel)
{
    DataMaterialx material;
    material.name = L"M";
    material.setValue(ReflectionMode, DataMaterialxValue(std::uint32_t{1}));
    material.setValue(DiffuseColor, DataMaterialxValue(Double4{0.2, 0.3, 0.4, 1.0}));
    // Linked to a node: the colour cell shows white whatever it holds.
    material.setValue(DiffuseColor, DataMaterialxValue(DataMaterialxValue::Type::ConnectionNode, L"node"));
    // Four numbers and a path for one id: the path wins.
    material.setValue(DiffuseColorTexture, DataMaterialxValue(Double4{}));
    material.setTextureOverride(DiffuseColorTexture, L"");

    ui::Component table;
    std::vector<std::wstring> colour;
    edit(material, {ui::run([&] {
             table = hostComponent(Dialog, "NodeParametersTable");
             for (const char* input : {"input_color_red_Diffuse Color", "input_color_green_Diffuse Color",
                                       "input_color_blue_Diffuse Color", "input_color_alpha_Diffuse Color"})
                 colour.push_back(hostComponent(Dialog, input).text);
         })});

    std::vector<std::wstring> labels;
    std::vector<std::string> components;
    for (const std::string& row : table.tableRows) {
        labels.push_back(table.cells.at({row, "NodeParametersTablecolumn0"}).label);
        components.push_back(table.cells.at({row, "NodeParametersTablecolumn1"}).component);
    }
    // A Name row is added from material.name; DiffuseColor, set twice, and DiffuseColorTexture,
    // held both as numbers and as a path, each give a single row.
    EXPECT_EQ(labels, (std::vector<std::wstring>{L"Diffuse Color", L"Diffuse Color Texture", L"Name",
                                                 L"Reflection Mode"}));
    // Each value cell's component is named after its row label.
    EXPECT_EQ(components, (std::vector<std::string>{"Diffuse Color", "Diffuse Color Texture", "Name",
                                                    "Reflection Mode"}));
    // All four channel inputs show 1, not the 0.2, 0.3, 0.4 set before the link.
    EXPECT_EQ(colour, (std::vector<std::wstring>{L"1", L"1", L"1", L"1"}));
}

TEST_F(NodeParametersDialogTest, NumberEditsReachTheCopyWhenTheFocusLeaves)
{
    const DataMaterialx edited =
        edit(sampleMaterial(), join({
                                   typeInto("input_color_green_Diffuse Color", L"0.5"),
                                   typeInto("Coating Weight", L"0.3"),
                                   typeInto("prefix_y_Sheen Weight", L"-2.5"),
                                   typeInto("Refraction Thin Surface", L"7"),
                               }));
    // Only green changed: {0.8, 0.8, 0.8, 1.0} becomes {0.8, 0.5, 0.8, 1.0}.
    EXPECT_EQ(double4(edited, DiffuseColor), (Double4{0.8, 0.5, 0.8, 1.0}));
    // One number goes into the first three slots and the fourth becomes 1.0, so {0.1, 0.2, 0.3,
    // 0.4} becomes {0.3, 0.3, 0.3, 1.0}.
    EXPECT_EQ(double4(edited, CoatingWeight), (Double4{0.3, 0.3, 0.3, 1.0}));
    // The y input writes only the second slot.
    EXPECT_EQ(double4(edited, SheenWeight), (Double4{0.0, -2.5, 0.0, 1.0}));
    EXPECT_EQ(edited.uintValues.at(ThinSurface), 7u);
}

TEST_F(NodeParametersDialogTest, TextThatIsNoNumberLeavesTheValue)
{
    const DataMaterialx edited = edit(sampleMaterial(), join({typeInto("Coating Weight", L"abc"),
                                                              typeInto("input_color_red_Diffuse Color", L"x"),
                                                              typeInto("Refraction Thin Surface", L"1.5")}));
    const DataMaterialx original = sampleMaterial();
    EXPECT_EQ(edited.double4Values, original.double4Values);
    EXPECT_EQ(edited.uintValues, original.uintValues);
    // Each of the three rejected texts logs one error; "1.5" is refused by the unsigned input as
    // well.
    EXPECT_EQ(errors().size(), 3u);
}

TEST_F(NodeParametersDialogTest, ANodeLinkedColourIsEditedFromWhite)
{
    DataMaterialx material;
    material.setValue(DiffuseColor, DataMaterialxValue(DataMaterialxValue::Type::ConnectionNode, L"node"));
    const DataMaterialx edited = edit(material, typeInto("input_color_blue_Diffuse Color", L"0.25"));
    // Red and green start from white's 1.0; only blue takes the typed 0.25.
    EXPECT_EQ(double4(edited, DiffuseColor), (Double4{1.0, 1.0, 0.25, 1.0}));
}

TEST_F(NodeParametersDialogTest, TheNameChangesOnlyToANewText)
{
    EXPECT_EQ(edit(sampleMaterial(), typeInto("Name", L"Renamed")).name, L"Renamed");
    // Leaving the input without typing keeps the name.
    EXPECT_EQ(edit(sampleMaterial(), {ui::focusOut("Name")}).name, L"Sample");
    // The fixture checks that the texts read from the input went back.
}

TEST_F(NodeParametersDialogTest, AModeIsChosenByItsOption)
{
    const DataMaterialx edited =
        edit(sampleMaterial(), {ui::choose("Coating Mode", "Coating Mode Metalness")});
    // The sample starts at 1, so choosing Metalness gives 2, and the next line switches back to 1
    // with PBR.
    EXPECT_EQ(edited.uintValues.at(CoatingMode), 2u);
    EXPECT_EQ(edit(edited, {ui::choose("Coating Mode", "Coating Mode PBR")}).uintValues.at(CoatingMode), 1u);
}

TEST_F(NodeParametersDialogTest, AnUnknownModeSelectsNothingAndStaysAsItIs)
{
    DataMaterialx material = sampleMaterial();
    material.setValue(CoatingMode, DataMaterialxValue(std::uint32_t{3}));
    // Starts non-empty so that an empty result proves the run operation replaced it.
    std::vector<std::string> selected{"?"};
    const DataMaterialx edited =
        edit(material, {ui::run([&] { selected = hostComponent(Dialog, "Coating Mode").selected; })});
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(edited.uintValues.at(CoatingMode), 3u);
    // The value 3 matches no option; one error is logged and the stored 3 is kept.
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(NodeParametersDialogTest, AColourComesFromTheChooserAndACancelKeepsIt)
{
    Win32TestQueueColorAnswer(1, RGB(255, 0, 0));
    DataMaterialx material = sampleMaterial();
    // The chooser gives only red, green and blue, so this alpha must survive the choice.
    material.double4Values[DiffuseColor][3] = 0.5;
    std::vector<std::wstring> shown;
    DataMaterialx edited =
        edit(material, {ui::press("color_picker_Diffuse Color"), ui::run([&] {
                            for (const char* input :
                                 {"input_color_red_Diffuse Color", "input_color_green_Diffuse Color",
                                  "input_color_blue_Diffuse Color", "input_color_alpha_Diffuse Color"})
                                shown.push_back(hostComponent(Dialog, input).text);
                        })});
    // Red comes from the chooser; alpha 0.5 is kept from the material.
    EXPECT_EQ(double4(edited, DiffuseColor), (Double4{1.0, 0.0, 0.0, 0.5}));
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"1", L"0", L"0", L"0.5"}));

    // The next chooser opens on the colour chosen last; a cancel keeps the
    // colour.
    ProTestClearCallLog();
    // No answer is queued, so the chooser is cancelled and the diffuse colour stays at the
    // sample's grey.
    edited = edit(sampleMaterial(), {ui::press("color_picker_Diffuse Color")});
    EXPECT_EQ(double4(edited, DiffuseColor), (Double4{0.8, 0.8, 0.8, 1.0}));
    const auto requests = toolkitCallsNamed({"ChooseColorA"});
    ASSERT_EQ(requests.size(), 1u);
    // A Win32 COLORREF is 0x00BBGGRR, so 0xFF is the red chosen in the first edit, not the grey
    // being edited.
    EXPECT_NE(requests[0].find("color=0xFF, custom=ptr, flags=0x3"), std::string::npos) << requests[0];
}

// The chooser's first colour is made once per process, so this runs in a
// process of its own.
TEST_F(NodeParametersDialogTest, TheFirstChooserOpensOnTheEditedColourKeptInRange)
{
    // The threadsafe style starts the child by running the test binary again, so process-wide
    // state left by earlier tests cannot reach it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            DataMaterialx material;
            material.setValue(DiffuseColor, DataMaterialxValue(Double4{1.5, 0.25, -1.0, 1.0}));
            edit(material, {ui::press("color_picker_Diffuse Color")});
            const auto requests = toolkitCallsNamed({"ChooseColorA"});
            // Red 255 (kept at 1), green 63 (0.25 truncated), blue 0.
            const bool opened =
                requests.size() == 1 && requests[0].find("color=0x3FFF,") != std::string::npos;
            std::exit(opened ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(NodeParametersDialogTest, APathComesFromTheChooserOpenedOnTheStoredPath)
{
    Win32TestQueueOpenFileAnswer(L"/textures/new.png");
    std::wstring shown;
    DataMaterialx edited =
        edit(sampleMaterial(), {ui::press("button_path_Diffuse Color Texture"), ui::run([&] {
                                    shown = hostComponent(Dialog, "input_path_Diffuse Color Texture").text;
                                })});
    // The queued answer replaces the stored path and also shows in the path input.
    EXPECT_EQ(edited.textureOverrides.at(DiffuseColorTexture), L"/textures/new.png");
    EXPECT_EQ(shown, L"/textures/new.png");
    auto requests = toolkitCallsNamed({"GetOpenFileNameW"});
    ASSERT_EQ(requests.size(), 1u);
    // The chooser opens on the stored path with the first filter selected and a 260-character
    // buffer.
    EXPECT_NE(requests[0].find("filter=\"Jpg|*.JPG|Jpeg|*.JPEG|Png|*.png|Bmp|*.bmp\", filterIndex=1, "
                               "file=\"/textures/old.png\", maxFile=260"),
              std::string::npos)
        << requests[0];

    // Typed text is not the path: Enter opens the chooser on the stored one,
    // and a cancel keeps it.
    ProTestClearCallLog();
    edited = edit(sampleMaterial(), {ui::type("input_path_Diffuse Color Texture", L"/typed.png"),
                                     ui::enter("input_path_Diffuse Color Texture")});
    // The typed text is ignored; with no answer queued the chooser is cancelled and the stored
    // path stays.
    EXPECT_EQ(edited.textureOverrides.at(DiffuseColorTexture), L"/textures/old.png");
    requests = toolkitCallsNamed({"GetOpenFileNameW"});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find("file=\"/textures/old.png\""), std::string::npos) << requests[0];

    Win32TestQueueOpenFileAnswer(L"/textures/entered.bmp");
    // Enter alone, with an answer queued, takes the chosen path.
    edited = edit(sampleMaterial(), {ui::enter("input_path_Diffuse Color Texture")});
    EXPECT_EQ(edited.textureOverrides.at(DiffuseColorTexture), L"/textures/entered.bmp");
}

TEST_F(NodeParametersDialogTest, AStoredPathTooLongForTheChooserIsNotProposed)
{
    DataMaterialx material = sampleMaterial();
    // 1 + 300 + 4 = 305 characters, more than the chooser's 260-character buffer can hold.
    material.setTextureOverride(DiffuseColorTexture, L"/" + std::wstring(300, L'a') + L".png");
    Win32TestQueueOpenFileAnswer(L"/short.png");
    const DataMaterialx edited = edit(material, {ui::press("button_path_Diffuse Color Texture")});
    EXPECT_EQ(edited.textureOverrides.at(DiffuseColorTexture), L"/short.png");
    const auto requests = toolkitCallsNamed({"GetOpenFileNameW"});
    ASSERT_EQ(requests.size(), 1u);
    // Too long to propose, so the chooser opens with an empty file name, and the chosen short path
    // is still used.
    EXPECT_NE(requests[0].find("file=\"\""), std::string::npos) << requests[0];
}

TEST_F(NodeParametersDialogTest, AChosenPathTooLongForTheChooserIsLoggedAndKeepsTheStoredOne)
{
    Win32TestQueueOpenFileAnswer((L"/" + std::wstring(300, L'a') + L".png").c_str());
    const DataMaterialx edited = edit(sampleMaterial(), {ui::press("button_path_Diffuse Color Texture")});
    EXPECT_EQ(edited.textureOverrides.at(DiffuseColorTexture), L"/textures/old.png");
    // 305 characters against 259, which is the 260-character buffer less its terminator; the
    // stored path is kept and one error is logged.
    EXPECT_EQ(errors(),
              std::vector<std::string>{"The path chosen in the file chooser has 305 characters, more "
                                       "than the 259 it takes: the choice is not used"});
}

// The way the material editor uses the dialog: on a copy of a managed
// material, written back when the dialog has closed.
TEST_F(NodeParametersDialogTest, EditsReachTheManagedMaterialWithItsChangeSignal)
{
    vlr_creo::MaterialMap materials{{L"m1", sampleMaterial()}};
    vlr_creo::MaterialsManager manager(&materials);
    std::vector<std::wstring> changed;
    manager.materialChanged().connect([&](const std::wstring& id) { changed.push_back(id); });

    Win32TestQueueColorAnswer(1, RGB(0, 0, 255));
    Win32TestQueueOpenFileAnswer(L"/textures/chosen.jpg");
    // The colour answer is used by the colour picker press and the file answer by the path button
    // press.
    const DataMaterialx edited = edit(
        manager.getMaterial(L"m1"),
        join({typeInto("Coating Weight", L"0.75"),
              {ui::press("color_picker_Diffuse Color"), ui::choose("Coating Mode", "Coating Mode Metalness"),
               ui::press("button_path_Diffuse Color Texture")}}));
    EXPECT_EQ(double4(manager.getMaterial(L"m1"), CoatingWeight), (Double4{0.1, 0.2, 0.3, 0.4}))
        << "the dialog edits a copy";
    // Writing the copy back is what emits the single change signal for "m1".
    manager.setMaterial(L"m1", edited);

    EXPECT_EQ(changed, std::vector<std::wstring>{L"m1"});
    const DataMaterialx& stored = manager.getMaterial(L"m1");
    EXPECT_EQ(double4(stored, CoatingWeight), (Double4{0.75, 0.75, 0.75, 1.0}));
    // Blue comes from the chooser; alpha stays at the sample's 1.0.
    EXPECT_EQ(double4(stored, DiffuseColor), (Double4{0.0, 0.0, 1.0, 1.0}));
    EXPECT_EQ(stored.uintValues.at(CoatingMode), 2u);
    EXPECT_EQ(stored.textureOverrides.at(DiffuseColorTexture), L"/textures/chosen.jpg");
}

// Whichever step of building fails, no part of the dialog stays with the
// host, and the dialog opens again afterwards.
TEST_F(NodeParametersDialogTest, AFailedConstructionLeavesNoDialog)
{
    const char* const steps[] = {"ProUIDialogStartlocationSet", "ProUIDialogLayoutAdd",
                                 "ProUIDialogCloseActionSet",   "ProUILayoutTableAdd",
                                 "ProUITableColumnsInsert",     "ProUITableLayoutAdd",
                                 "ProUITableCellComponentCopy", "ProUIOptionmenuNamesSet",
                                 "ProUIInputpanelMaxdoubleSet", "ProUIPushbuttonActivateActionSet",
                                 "ProUIDialogActivate"};
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        ProTestInjectFailure(step, 1, PRO_TK_GENERAL_ERROR, 1);
        EXPECT_THROW(NodeParametersDialog{sampleMaterial()}, vlr_creo::CreoException);
        EXPECT_TRUE(ui::dialogs().empty());

        // Queued again for each step, because the close queued for the failed attempt may never
        // have been used.
        ui::queue(Dialog, {ui::close()});
        EXPECT_NO_THROW(NodeParametersDialog{sampleMaterial()});
        EXPECT_TRUE(ui::dialogs().empty());
    }
}

}  // namespace
