/*
 * UI tests of MaterialEditorDialog in the scripted host. Operations are queued under a dialog name
 * and run inside that dialog's loop, and constructing the editor runs its loop until a close. The
 * fixture gives the manager a map of two materials to track and puts the generic template in the
 * library. It records every id the manager reports as added or changed. Each test then checks the
 * resulting materials, signals, open dialogs and the operation log.
 */
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "vlr/MaterialParameters.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/MaterialMap.h"
#include "vlr_creo/MaterialsLibrary.h"
#include "vlr_creo/MaterialsManager.h"
#include "vlr_creo/TextConversion.h"
#include "vlr_creo/Ui/MaterialEditorDialog.h"

namespace {

using ui_test::expectDumpMatchesFile;
using ui_test::hostComponent;
using vlr_creo::MaterialMap;
using vlr_creo::MaterialsLibrary;
using vlr_creo::MaterialsManager;
using vlr_creo::Ui::MaterialEditorDialog;
namespace ui = protk::ui;

constexpr const char* Editor = "VLR_MATERIAL_EDITOR";
constexpr const char* ParametersDialog = "NodeParametersDialog";
constexpr const char* Area = "MaterialsGraphView";
constexpr const char* ListTable = "MaterialsManagerViewTable";
constexpr const char* LibraryTable = "MaterialsLibraryView";

// The diffuse colour gives each material a double4Values entry, so tests can tell a full copy of a
// template from an empty material.
vlr::DataMaterialx named(const std::wstring& name)
{
    vlr::DataMaterialx material;
    material.name = name;
    material.double4Values[vlr::ParameterDiffuseColor] = {0.5, 0.5, 0.5, 1.0};
    return material;
}

// A library row is named after the table plus the template id. Activating its Name cell is how a
// user picks that template, so "generic_matarial_" activates
// "MaterialsLibraryView_row_generic_matarial_".
ui::Operation chooseTemplate(const std::string& templateId)
{
    return ui::activateCells(LibraryTable, {{"MaterialsLibraryView_row_" + templateId, "Name"}});
}

// The list's row number (in the order rows were added) activated.
ui::Operation chooseListRow(int row)
{
    // The names have no separator: row 2 is "MaterialsManagerViewTablerow2" and the cell is in
    // column "MaterialsManagerViewTablecolumn1".
    return ui::activateCells(ListTable, {{std::string(ListTable) + "row" + std::to_string(row),
                                          std::string(ListTable) + "column1"}});
}

class MaterialEditorTest : public ui_test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // With two materials tracked, the first material made from the generic template is
        // numbered 2. The signals are connected before any editor exists, so every addition and
        // change is recorded.
        m_materials = {{L"steel", named(L"Steel")}, {L"glass", named(L"Glass")}};
        m_manager.trackMaterials(&m_materials);
        m_library.insert(vlr_creo::makeGenericMaterial());
        m_manager.materialAdded().connect([this](const std::wstring& id) { m_added.push_back(id); });
        m_manager.materialChanged().connect([this](const std::wstring& id) { m_changed.push_back(id); });
    }

    // Runs the editor through the user's operations, then closes it; the
    // operations must all be done.
    void runEditor(std::vector<ui::Operation> operations)
    {
        // A close is appended so the editor's loop always ends. Leaving the inner scope destroys
        // the editor, after which no dialog may remain.
        operations.push_back(ui::close());
        ui::queue(Editor, std::move(operations));
        {
            MaterialEditorDialog editor(&m_manager, &m_library);
        }
        EXPECT_TRUE(ui::dialogs().empty());
        expectEveryOperationDone();
    }

    static void expectEveryOperationDone()
    {
        // Any operation-log line containing one of these words fails the test, so a refused,
        // missing or throwing operation cannot pass unnoticed.
        for (const std::string& line : ui::operationLog())
            for (const char* failure : {"refused", "not found", "wrong kind", "invalid", "threw", "no exit"})
                EXPECT_EQ(line.find(failure), std::string::npos) << line;
    }

    MaterialMap m_materials;
    MaterialsManager m_manager;
    MaterialsLibrary m_library;
    std::vector<std::wstring> m_added;
    std::vector<std::wstring> m_changed;
};

TEST_F(MaterialEditorTest, IsLaidOutAsDesigned)
{
    std::string dump;
    // The checks run inside the editor's loop, while its components still exist in the host.
    runEditor({ui::run([&] {
        const ui::Component dialog = hostComponent(Editor, Editor);
        EXPECT_EQ(dialog.text, L"Material Editor");
        EXPECT_EQ((std::vector<int>{dialog.width, dialog.height, dialog.startLocation}),
                  (std::vector<int>{1024, 768, 5}));
        dump = ui::dump(Editor);
        // What the dump leaves out: the places that differ from one cell
        // attached all round.
        const auto grid = [](const char* component) {
            return hostComponent(Editor, component).grid;
        };
        using Grid = std::array<int, 14>;
        EXPECT_EQ(grid("Separator2"), (Grid{1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 10, 10, -1, -1}));
        EXPECT_EQ(grid("Buttons"), (Grid{2, 0, 1, 1, 1, 0, 1, 1, 1, 1, -1, -1, -1, -1}));
        EXPECT_EQ(grid("MaterialEditorDialog_MainLayout_Left"),
                  (Grid{0, 0, 3, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1}));
        EXPECT_EQ(grid("MaterialEditorDialog_MainLayout_Left_Bottom"),
                  (Grid{1, 0, 1, 1, 1, 0, 1, 1, 1, 1, -1, -1, -1, -1}));
        EXPECT_EQ(grid("PreviewView"), (Grid{1, 0, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1}));
        // The preview area reacts to nothing, and Close has only the activate action that ends the
        // dialog.
        EXPECT_TRUE(hostComponent(Editor, "PreviewView").actions.empty());
        EXPECT_EQ(hostComponent(Editor, "Close").actions, std::vector<std::string>{"activate"});
    })});
    // The dump is compared only after the editor has closed, so a dump mismatch is reported
    // separately from the live checks above.
    expectDumpMatchesFile(dump, "MaterialEditorDefault.dump");
}

// A template becomes a material, chosen in the list it shows as the node;
// dragged and double-clicked it opens the parameters dialog, whose edits
// reach the window's materials once it is closed.
TEST_F(MaterialEditorTest, ScriptedSessionEditsANewMaterial)
{
    // Rows 0 and 1 hold the two materials from SetUp, so row 2 is the one made from the template.
    // Its label is read after the parameters dialog has closed.
    const std::string newRow = std::string(ListTable) + "row2";
    std::wstring listedName;
    std::vector<std::string> dialogsWhileEditing;
    // The parameters dialog's script runs inside its own loop, nested in the editor's. Each typed
    // value is committed by a focus-out before the close writes it back. The value 0.25 is typed
    // into the green field, which is why index 1 of the diffuse colour is checked later.
    ui::queue(ParametersDialog,
              {ui::run([&] { dialogsWhileEditing = ui::dialogs(); }), ui::type("Name", L"Edited"),
               ui::focusOut("Name"), ui::type("input_color_green_Diffuse Color", L"0.25"),
               ui::focusOut("input_color_green_Diffuse Color"), ui::close()});
    // The node is dragged before it is double-clicked, and the double click opens the parameters
    // dialog inside this run. That is why dialogsWhileEditing sees both dialogs, the parameters
    // dialog listed first.
    ui::queue(Editor, {chooseTemplate("generic_matarial_"), chooseListRow(2), ui::arm(Area, 150, 110),
                       ui::move(Area, 180, 140), ui::disarm(Area, 180, 140), ui::doubleClick(Area, 310, 140),
                       ui::run([&] {
                           listedName = hostComponent(Editor, ListTable)
                                            .cells.at({newRow, std::string(ListTable) + "column1"})
                                            .label;
                       }),
                       ui::press("Close")});
    {
        MaterialEditorDialog editor(&m_manager, &m_library);
    }

    EXPECT_TRUE(ui::dialogs().empty());
    EXPECT_EQ(dialogsWhileEditing, (std::vector<std::string>{ParametersDialog, Editor}));
    EXPECT_EQ(ui::pending(Editor), 0u);
    EXPECT_EQ(ui::pending(ParametersDialog), 0u);
    expectEveryOperationDone();

    // The manager tracks m_materials itself, so both the new material and the written-back edits
    // appear in the fixture's own map.
    ASSERT_TRUE(m_materials.contains(L"generic_matarial_2"));
    const vlr::DataMaterialx& edited = m_materials.at(L"generic_matarial_2");
    EXPECT_EQ(edited.name, L"Edited");
    EXPECT_EQ(edited.double4Values.at(vlr::ParameterDiffuseColor)[1], 0.25);
    EXPECT_EQ(listedName, L"Edited") << "the list follows the write-back";
    EXPECT_EQ(m_added, std::vector<std::wstring>{L"generic_matarial_2"});
    EXPECT_EQ(m_changed, std::vector<std::wstring>{L"generic_matarial_2"});
    // Three materials: the two from SetUp plus the one made from the template.
    EXPECT_EQ(m_materials.size(), 3u);
    EXPECT_TRUE(errors().empty());
}

TEST_F(MaterialEditorTest, TheCloseButtonAndTheWindowsCloseBoxBothEndIt)
{
    // Whichever way the editor ends, the operation after it must never run. pending staying at 1
    // shows it was left in the queue, and ProTestReset clears it before the next round.
    for (const ui::Operation& operation : {ui::press("Close"), ui::close()}) {
        ui::queue(Editor, {operation, ui::run([] { ADD_FAILURE() << "the loop went on"; })});
        {
            MaterialEditorDialog editor(&m_manager, &m_library);
        }
        EXPECT_FALSE(ui::exists(Editor));
        EXPECT_EQ(ui::pending(Editor), 1u);
        ProTestReset();
    }
}

TEST_F(MaterialEditorTest, NewIdsAreLowerCaseAndNeverTaken)
{
    // The expected ids take the template id with ASCII capitals lowered, then the lowest number
    // not already taken, starting from the material count. For example, five materials with oak5
    // and oak6 taken give oak7. A second activation sees six materials, giving oak6. warnings is
    // the count per activation.
    const struct {
        const char* what;
        std::wstring templateId;
        std::vector<std::wstring> takenIds;  // among the materials
        std::size_t materialCount;
        int activations;
        std::vector<std::wstring> expectedIds;
        std::size_t warnings;
    } cases[] = {
        {"generic, five materials", L"generic_matarial_", {}, 5, 1, {L"generic_matarial_5"}, 2},
        {"capitals", L"Wood", {}, 0, 1, {L"wood0"}, 2},
        {"all lower case", L"oak", {}, 5, 1, {L"oak5"}, 0},
        {"twice: consecutive numbers", L"oak", {}, 5, 2, {L"oak5", L"oak6"}, 0},
        {"taken numbers are skipped", L"oak", {L"oak5", L"oak6"}, 5, 1, {L"oak7"}, 0},
        {"wide characters keep their case", L"\u0100b\u00c9C", {}, 0, 1, {L"\u0100b\u00c9c0"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProTestReset();
        vlrtest::LogCapture warnings(vlrtest::Severity::warning);
        m_materials.clear();
        for (const std::wstring& id : c.takenIds) m_materials.emplace(id, named(L"Mine"));
        // The taken ids go in first and count toward materialCount. Fillers named material0,
        // material1, ... are then added until the count is reached.
        for (std::size_t i = 0; m_materials.size() < c.materialCount; ++i)
            m_materials.emplace(L"material" + std::to_wstring(i), named(L"Other"));
        const MaterialMap before = m_materials;
        m_added.clear();

        vlr::DataMaterialx templateMaterial = named(L"Template " + c.templateId);
        // The library is replaced by this single template so every activation picks it.
        m_library = {{c.templateId, templateMaterial}};
        std::vector<ui::Operation> operations(static_cast<std::size_t>(c.activations),
                                              chooseTemplate(vlr_creo::toUtf8String(c.templateId)));
        runEditor(operations);

        EXPECT_EQ(m_added, c.expectedIds);
        for (const std::wstring& id : c.expectedIds) {
            ASSERT_TRUE(m_materials.contains(id));
            EXPECT_EQ(m_materials.at(id).name, templateMaterial.name);
            EXPECT_EQ(m_materials.at(id).double4Values, templateMaterial.double4Values);
        }
        // Existing materials must keep their names, so a new id never overwrites one.
        for (const auto& [id, material] : before) EXPECT_EQ(m_materials.at(id).name, material.name) << "kept";
        const auto logged = warnings.messages(vlrtest::Severity::warning);
        // The expected count is scaled by activations because each activation logs its warnings
        // again.
        EXPECT_EQ(logged.size(), c.warnings * c.activations);
        if (c.warnings > 0 && !logged.empty()) {
            EXPECT_EQ(logged[0], "Creo expects all material ids in lower case");
            EXPECT_EQ(logged[1],
                      "Id of template " + vlr_creo::toUtf8String(c.templateId) + " converted to lowercase");
        }
        // Creating materials only emits materialAdded, never materialChanged.
        EXPECT_TRUE(m_changed.empty());
    }
}

TEST_F(MaterialEditorTest, AnUnknownTemplateIsIgnored)
{
    m_library.emplace(L"ghost", named(L"Ghost"));
    const std::string ghostRow = "ghost";
    // The template is erased after the table was built but before activation. The row still exists
    // but names no template, so nothing is added and the operation log shows no failure.
    runEditor({ui::run([&] { m_library.erase(L"ghost"); }), chooseTemplate(ghostRow)});
    EXPECT_TRUE(m_added.empty());
    EXPECT_EQ(m_materials.size(), 2u);
}

// While the parameters dialog runs, a second double click on the node opens
// nothing; once it is gone, and also after an edit that failed, the next
// double click opens one again.
TEST_F(MaterialEditorTest, OneParametersDialogAtATime)
{
    int nestedDone = 0;
    std::size_t dialogsDuringSecondClick = 0;
    // The nested double click is performed from inside the parameters dialog. It reports Done but
    // opens nothing: two dialogs remain, the editor and this one.
    ui::queue(ParametersDialog, {ui::run([&] {
                                     nestedDone += ui::perform(Editor, ui::doubleClick(Area, 150, 110)) ==
                                                   ui::Outcome::Done;
                                     dialogsDuringSecondClick = ui::dialogs().size();
                                 }),
                                 ui::close(), ui::close()});
    // Only the first creation of the parameters dialog fails. The first double click logs one
    // error. The second runs the queued script (nested click, then close), and the third uses the
    // last close. Both later dialogs write back, giving two changes.
    ProTestInjectFailureOn("ProUIDialogCreate", ParametersDialog, 1, PRO_TK_GENERAL_ERROR, 1);
    runEditor({chooseListRow(0), ui::doubleClick(Area, 150, 110), ui::doubleClick(Area, 150, 110),
               ui::doubleClick(Area, 150, 110)});

    EXPECT_EQ(nestedDone, 1);
    EXPECT_EQ(dialogsDuringSecondClick, 2u) << "no second parameters dialog";
    EXPECT_EQ(errors().size(), 1u) << "the failed dialog";
    EXPECT_EQ(m_changed.size(), 2u) << "the second and third double clicks wrote back";
    EXPECT_EQ(ui::pending(ParametersDialog), 0u);
}

// Whichever step of building fails, no part of the editor stays with the
// host, and it opens again afterwards.
TEST_F(MaterialEditorTest, AFailedConstructionLeavesNoDialog)
{
    struct Step {
        const char* function;
        // A null component means the injected failure hits the function's first call, whatever the
        // component.
        const char* component;  // null: the first call of any component
    };
    const Step steps[] = {{"ProUIDialogReconfigure", nullptr},
                          {"ProUIDialogStartlocationSet", nullptr},
                          {"ProUIDialogCloseActionSet", nullptr},
                          {"ProUIDialogLayoutAdd", nullptr},
                          {"ProUIDialogSeparatorAdd", nullptr},
                          {"ProUILayoutPushbuttonAdd", nullptr},
                          {"ProUIPushbuttonActivateActionSet", nullptr},
                          {"ProUILayoutLayoutAdd", "MaterialEditorDialog_MainLayout_Left_Bottom"},
                          {"ProUIDrawingareaMoveActionSet", nullptr},
                          {"ProUILayoutOptionmenuAdd", nullptr},
                          {"ProUITableCellLabelSet", nullptr},
                          {"ProUILayoutDrawingareaAdd", "PreviewView"},
                          {"ProUITableRowsInsert", LibraryTable},
                          {"ProUIDialogActivate", nullptr}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.function) + (step.component ? std::string(" ") + step.component : ""));
        if (step.component)
            ProTestInjectFailureOn(step.function, step.component, 1, PRO_TK_GENERAL_ERROR, 1);
        else
            ProTestInjectFailure(step.function, 1, PRO_TK_GENERAL_ERROR, 1);
        // Each failing step must throw and leave no dialog. The materialAdded slot count must
        // return to 1, only the fixture's own slot. The next editor, with a single close queued,
        // must then open and end without throwing.
        EXPECT_THROW(MaterialEditorDialog(&m_manager, &m_library), vlr_creo::CreoException);
        EXPECT_TRUE(ui::dialogs().empty());
        EXPECT_EQ(m_manager.materialAdded().num_slots(), 1u) << "no view stays connected";

        ui::queue(Editor, {ui::close()});
        EXPECT_NO_THROW(MaterialEditorDialog(&m_manager, &m_library));
        EXPECT_TRUE(ui::dialogs().empty());
    }
}

}  // namespace
