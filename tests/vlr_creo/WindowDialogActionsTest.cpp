// The window's dialog actions driven through the headless host: the render
// settings dialog and the material assignment, with what the user does
// scripted for the dialogs and the surface picks.
#include <memory>

#include "WindowTestSupport.h"
#include "protk/ProWindow.h"
#include "protk_testing/ProSelectionTesting.h"
#include "protk_testing/ProUITesting.h"
#include "tests/support/ToolkitCallLog.h"
#include "vlr/MaterialParameters.h"
#include "vlr_creo/MaterialsLibrary.h"
#include "vlrsdk/vlr_testing.h"

using namespace window_test;
namespace ui = protk::ui;

namespace {

// Names the scripted operations are queued under and the checks look up; ui::pending on
// SettingsDialog and SelectorDialog asserts that each queue was used up by the action.
constexpr const char* SettingsDialog = "SettingsDialog";
constexpr const char* DeviceMenu = "VeltraSettingsDevice_DeviceOptionmenu";
constexpr const char* SelectorDialog = "MaterialSelectorDialog";
constexpr const char* MaterialsTable = "MaterialsManagerViewTable";

class WindowDialogActions : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Both device flags are made available to the test SDK and listed for the add-in under the
        // labels the device menu shows; the settings test expects 0x10 (16, "CPU") by default and
        // 0x4 after "GPU" is chosen.
        vlrTestSetDevices(0x10 | 0x4);
        addIn().m_devices = {{16, "CPU"}, {0x4, "GPU"}};
    }

    // Dereferences windowOf without a check, so callers pass an id that names an open window.
    Window& window(int id) { return *windowOf(id); }

    // Runs a Window member through the add-in with a null first argument and returns its status,
    // which the tests compare with 0 or a toolkit error code.
    int run(void (Window::*action)()) { return addIn().callWindow(nullptr, action); }
};

// A model of two parts with one surface each.
creo_host::Scene twoParts()
{
    creo_host::Scene scene;
    scene.view = smallView();
    // Both children start with the same material "grey", so meshMaterial can tell which one an
    // assignment changed; RIGHT is moved 2 along x.
    creo_host::Model left{L"LEFT", creo_host::identityMatrix(), {plainSurface(L"grey")}, {}, {}};
    creo_host::Model right{L"RIGHT", creo_host::translationMatrix(2, 0, 0), {plainSurface(L"grey")}, {}, {}};
    // The assembly has no surfaces of its own: the only pickable surfaces are those of LEFT and
    // RIGHT.
    scene.models = {creo_host::Model{L"ASSEMBLY", creo_host::identityMatrix(), {}, {left, right}, {}}};
    return scene;
}

TEST_F(WindowDialogActions, SettingsRebuildTheRendererOnlyForANewDeviceAndAreSaved)
{
    // Per case: whether a renderer was started, whether "GPU" is chosen, whether the renderer is
    // left running, and whether a new renderer object is expected.
    struct Case {
        const char* name;
        bool renderer;
        bool changeDevice;
        bool rendering;
        bool rebuilt;
    };
    const Case cases[] = {
        {"no renderer, same device", false, false, false, false},
        {"no renderer, new device", false, true, false, false},
        {"stopped, same device", true, false, false, false},
        {"stopped, new device", true, true, false, true},
        {"rendering, same device", true, false, true, false},
        {"rendering, new device", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no windows and a reset host, so renderer pointers and settings
        // from the previous case cannot carry over.
        closeAllWindows();
        creo_host::reset();
        const vlr_creo::HostRendererCallbacks callbacks = vlr_creo::hostRendererCallbacks();
        ASSERT_EQ(ProARRendererInitialize(&callbacks), 0);
        writeSettings(32, 24);
        int id = 0;
        if (c.renderer) {
            id = startInCurrentWindow();
            // Stopping gives the "stopped" cases, where a rebuilt renderer must also come back not
            // started.
            if (!c.rendering) window(id).viewPortRenderer()->stop();
        } else {
            // Without a renderer only the settings are loaded, so viewPortRenderer stays null
            // before and after and "no renderer, new device" expects no rebuild.
            ASSERT_EQ(ProWindowCurrentGet(&id), 0);
            ASSERT_EQ(addIn().callWindow(nullptr, &Window::loadSettings), 0);
        }
        const vlr::RendererThreaded* before = window(id).viewPortRenderer();
        std::vector<ui::Operation> operations;
        // The operations are queued before the dialog opens and run once openViewPortSettings
        // shows it: an optional device choice, then close.
        if (c.changeDevice) operations.push_back(ui::choose(DeviceMenu, "GPU"));
        operations.push_back(ui::close());
        ui::queue(SettingsDialog, std::move(operations));

        ASSERT_EQ(run(&Window::openViewPortSettings), 0);

        const Window& shown = window(id);
        // A rebuild is seen as a different renderer object; for "stopped, new device" the new one
        // has flags 0x4 and m_started false, while "rendering, same device" keeps the same pointer
        // with 0x10.
        EXPECT_EQ(shown.viewPortRenderer() != before, c.rebuilt);
        if (shown.viewPortRenderer()) {
            EXPECT_EQ(shown.viewPortRenderer()->m_started, c.rendering);
            EXPECT_EQ(shown.viewPortRenderer()->m_renderer.m_context.m_creationFlags,
                      c.rebuilt ? 0x4u : 0x10u);
        }
        EXPECT_EQ(ui::pending(SettingsDialog), 0u);
        // The settings are written to settings.txt in the work directory in every case, and each
        // saved field must equal the window's kept copy.
        const auto [saved, loaded] = vlr::loadRendererSettings((m_workdir.path() / "settings.txt").wstring());
        ASSERT_TRUE(loaded);
        const vlr::RendererSettings& kept = window(id).settings();
        // The saved device follows the choice even with nothing to rebuild: "no renderer, new
        // device" still saves 0x4.
        EXPECT_EQ(saved.creationFlags, c.changeDevice ? 0x4u : 0x10u);
        EXPECT_EQ(saved.creationFlags, kept.creationFlags);
        EXPECT_EQ(saved.rayCastEpsilon, kept.rayCastEpsilon);
        EXPECT_EQ(saved.maxRecursion, kept.maxRecursion);
        EXPECT_EQ(saved.width, kept.width);
        EXPECT_EQ(saved.height, kept.height);
        EXPECT_EQ(saved.shaderCachePath, kept.shaderCachePath);
    }
    // Errors are collected over all six cases, so one check covers them all.
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
}

class MaterialAssignment : public WindowDialogActions {
protected:
    // A started window with twoParts pushed and a material added straight into the window's scene,
    // so the selector lists it without a host push.
    void SetUp() override
    {
        WindowDialogActions::SetUp();
        m_id = startInCurrentWindow();
        m_scene = twoParts();
        ASSERT_FALSE(creo_host::firstFailure(creo_host::pushScene(m_id, m_scene)));
        vlr::DataMaterialx red = vlr::createDefaultMaterialx();
        red.name = L"Red";
        red.setValue(vlr::ParameterDiffuseColor, vlr::DataMaterialxValue(vlr::Double4{1, 0, 0, 1}));
        // The map key "red" is the id the selector row shows and the mesh records; the name "Red"
        // is the label later written to the part's appearance.
        window(m_id).scene().materialxNodes[L"red"] = red;
        // Cleared after setup, so the ProSelect and ProWindowRepaint counts see only the action
        // under test.
        creo_host::clearCallLog();
    }

    // The selector's row of the material, activated by the user.
    static ui::Operation chooseRow(const std::wstring& id)
    {
        // ui::run defers the table lookup until the dialog is shown; every row whose first-column
        // label equals id is activated, and none is if no label matches.
        return ui::run([id] {
            const auto table = ui::component(SelectorDialog, MaterialsTable);
            ASSERT_TRUE(table);
            for (const std::string& row : table->tableRows)
                if (table->cells.at({row, table->tableColumns.at(0).name}).label == id)
                    ui::perform(SelectorDialog,
                                ui::activateCells(MaterialsTable, {{row, table->tableColumns.at(0).name}}));
        });
    }

    // The assembly item for surface 1 of the named child of ASSEMBLY, as queued for the user's
    // pick.
    ProAsmitem part(const wchar_t* name) { return creo_host::surfaceItem(m_scene, {L"ASSEMBLY", name}, 1); }

    // The material of the mesh of the named part.
    std::wstring meshMaterial(const wchar_t* part)
    {
        // A shape whose key starts with the part name and contains "__" is taken as that part's
        // mesh (as with "PLATE__0"); the first match wins, and "(none)" means no mesh was found.
        for (const auto& [key, shape] : window(m_id).scene().shapes)
            if (key.rfind(part, 0) == 0 && key.find(L"__") != std::wstring::npos) return shape.materialName;
        return L"(none)";
    }

    int m_id = 0;
    creo_host::Scene m_scene;
};

TEST_F(MaterialAssignment, NoChoiceOrAnUnknownIdChangesNothing)
{
    const vlr::RendererThreaded* before = window(m_id).viewPortRenderer();
    // First attempt: the selector is closed without a choice.
    ui::queue(SelectorDialog, {ui::close()});
    ASSERT_EQ(run(&Window::assignMaterial), 0);

    // The material goes away while the selector shows it.
    ui::queue(SelectorDialog,
              {ui::run([this] { window(m_id).scene().materialxNodes.erase(L"red"); }), chooseRow(L"red")});
    // Second attempt: the row still shows "red", but the id is gone from the window's materials
    // when activated; the action still returns 0 without any pick.
    ASSERT_EQ(run(&Window::assignMaterial), 0);

    // The unchanged pointer shows that neither attempt rebuilt the renderer.
    EXPECT_EQ(window(m_id).viewPortRenderer(), before);
    EXPECT_EQ(test_support::countToolkitCalls("ProSelect"), 0u);
    EXPECT_EQ(test_support::countToolkitCalls("ProWindowRepaint"), 0u);
    EXPECT_EQ(ui::pending(SelectorDialog), 0u);
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
}

TEST_F(MaterialAssignment, PickedSurfacesShowTheMaterialAfterTheRepaintAndTheRendererIsRebuilt)
{
    const vlr::RendererThreaded* before = window(m_id).viewPortRenderer();
    const ProAsmitem left = part(L"LEFT");
    ui::queue(SelectorDialog, {chooseRow(L"red")});
    // ProSelect takes its answer from this queue: one pick, LEFT's surface.
    ASSERT_EQ(ProTestSelectionQueue(&left, 1), 0);

    ASSERT_EQ(run(&Window::assignMaterial), 0);

    // Order matters: the surfaces are picked, the appearance and texture are set on the picked
    // side, then the window is activated and repainted; other toolkit calls are filtered out.
    EXPECT_EQ(test_support::toolkitCallsNamed({"ProSelect", "ProMdlVisibleSideAppearancepropsSet",
                                               "ProMdlVisibleSideTexturepropsSet", "ProWindowActivate",
                                               "ProWindowRepaint"}),
              (std::vector<std::string>{"ProSelect(\"surface\", -1, null, null, ptr, null, ptr, ptr)",
                                        "ProMdlVisibleSideAppearancepropsSet(ptr, 0, ptr)",
                                        "ProMdlVisibleSideTexturepropsSet(ptr, 0, ptr)",
                                        "ProWindowActivate(" + std::to_string(m_id) + ")",
                                        "ProWindowRepaint(" + std::to_string(m_id) + ")"}));
    // The repaint pushed the scene again: the picked part shows the material.
    EXPECT_EQ(meshMaterial(L"LEFT"), L"red");
    // The unpicked part keeps its original material.
    EXPECT_EQ(meshMaterial(L"RIGHT"), L"grey");
    // The assignment ends with a new renderer that is already running.
    EXPECT_NE(window(m_id).viewPortRenderer(), before);
    EXPECT_TRUE(window(m_id).viewPortRenderer()->m_started);
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
}

// While the user picks, the host pushes the scene again and the window's
// material of that id is replaced by another: the picked surface gets the
// material as it was chosen.
TEST_F(MaterialAssignment, TheChosenMaterialIsKeptWhileTheHostRunsDuringThePick)
{
    // Data for the selection hook, which runs while ProSelect waits for the user: it re-pushes the
    // scene and swaps the "red" entry for a blue copy named "Blue".
    struct DuringPick {
        int windowId;
        const creo_host::Scene* scene;
        Window* window;
        int pushFailures = 0;
    } during{m_id, &m_scene, &window(m_id)};
    ProTestSelectionActionSet(
        [](void* data) {
            auto& d = *static_cast<DuringPick*>(data);
            // A failed push is counted rather than asserted inside the hook, and is checked once
            // the action has returned.
            if (creo_host::firstFailure(creo_host::pushScene(d.windowId, *d.scene))) ++d.pushFailures;
            auto& materials = d.window->scene().materialxNodes;
            vlr::DataMaterialx blue = materials.at(L"red");
            blue.name = L"Blue";
            blue.setValue(vlr::ParameterDiffuseColor, vlr::DataMaterialxValue(vlr::Double4{0, 0, 1, 1}));
            materials.erase(L"red");
            // Erasing then emplacing puts a different object under the same key, so the material
            // that gets written must be the one captured when the row was chosen.
            materials.emplace(L"red", std::move(blue));
        },
        &during);
    const ProAsmitem left = part(L"LEFT");
    ui::queue(SelectorDialog, {chooseRow(L"red")});
    ASSERT_EQ(ProTestSelectionQueue(&left, 1), 0);

    ASSERT_EQ(run(&Window::assignMaterial), 0);
    // Cleared so the hook, which points at the local during, is not called after this test.
    ProTestSelectionActionSet(nullptr, nullptr);

    EXPECT_EQ(during.pushFailures, 0);
    ProAsmitem item = left;
    ProAppearanceProps written{};
    int found = 0;
    // Reads back what was written to LEFT's visible side: the label "Red" and colour (1, 0, 0) are
    // the chosen material, not the blue replacement.
    ProTestVisibleSideGet(&item, &written, &found, nullptr, nullptr);
    ASSERT_EQ(found, 1);
    EXPECT_EQ(std::u16string(written.label), u"Red");
    EXPECT_EQ((std::vector<double>(written.color_rgb, written.color_rgb + 3)),
              (std::vector<double>{1, 0, 0}));
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
}

TEST_F(MaterialAssignment, NoPickedSurfaceStillRepaintsAndRebuilds)
{
    const vlr::RendererThreaded* before = window(m_id).viewPortRenderer();
    ui::queue(SelectorDialog, {chooseRow(L"red")});
    // An empty pick: nothing is assigned, yet the window is still repainted once and the renderer
    // rebuilt.
    ASSERT_EQ(ProTestSelectionQueue(nullptr, 0), 0);
    ASSERT_EQ(run(&Window::assignMaterial), 0);
    EXPECT_EQ(test_support::countToolkitCalls("ProMdlVisibleSideAppearancepropsSet"), 0u);
    EXPECT_EQ(test_support::countToolkitCalls("ProWindowRepaint"), 1u);
    EXPECT_NE(window(m_id).viewPortRenderer(), before);
    EXPECT_EQ(meshMaterial(L"LEFT"), L"grey");
}

TEST_F(MaterialAssignment, ACancelledPickReachesTheBoundaryAndWritesNothing)
{
    ui::queue(SelectorDialog, {chooseRow(L"red")});
    // The queued pick is cancelled; the cancel status comes back through run unchanged and is
    // logged as one error.
    ProTestSelectionQueueCancel();
    EXPECT_EQ(run(&Window::assignMaterial), PRO_TK_USER_CANCEL);
    EXPECT_EQ(test_support::countToolkitCalls("ProMdlVisibleSideAppearancepropsSet"), 0u);
    EXPECT_EQ(test_support::countToolkitCalls("ProWindowRepaint"), 0u);
    EXPECT_EQ(errors().size(), 1u);
    // The selector dialog is gone after the cancel as well.
    EXPECT_TRUE(ui::dialogs().empty());
}

TEST_F(MaterialAssignment, AFailingDialogLeavesNothingBehindAndChangesNothing)
{
    const vlr::RendererThreaded* before = window(m_id).viewPortRenderer();
    // All three dialog actions return the injected status, leave no dialog open, keep the renderer
    // and never reach ProSelect.
    creo_host::injectFailure("ProUIDialogActivate", 1, PRO_TK_GENERAL_ERROR, 0);
    EXPECT_EQ(run(&Window::assignMaterial), PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(run(&Window::openMaterialEditor), PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(run(&Window::openViewPortSettings), PRO_TK_GENERAL_ERROR);
    EXPECT_TRUE(ui::dialogs().empty());
    EXPECT_EQ(window(m_id).viewPortRenderer(), before);
    EXPECT_EQ(test_support::countToolkitCalls("ProSelect"), 0u);
}

}  // namespace

namespace {

TEST_F(MaterialAssignment, TheEditorsNewMaterialReachesTheRebuiltRenderer)
{
    const vlr::RendererThreaded* before = window(m_id).viewPortRenderer();
    // The library is loaded beforehand so the editor's template table has a row to activate; the
    // ASSERT_FALSE inside the script guards that.
    ASSERT_EQ(vlr_creo::loadMaterialsLibrary(addIn().m_materialsLibrary), true);
    // The template library's one row, then the Close button.
    ui::queue("VLR_MATERIAL_EDITOR",
              {ui::run([] {
                   const auto table = ui::component("VLR_MATERIAL_EDITOR", "MaterialsLibraryView");
                   ASSERT_TRUE(table);
                   ASSERT_FALSE(table->tableRows.empty());
                   ui::perform("VLR_MATERIAL_EDITOR",
                               ui::activateCells("MaterialsLibraryView",
                                                 {{table->tableRows.at(0), table->tableColumns.at(0).name}}));
               }),
               ui::press("Close")});
    ASSERT_EQ(run(&Window::openMaterialEditor), 0);
    // Activating the template row adds a material under the key "generic_matarial_2"; Close then
    // activates the window once and leaves a rebuilt renderer running.
    EXPECT_EQ(window(m_id).scene().materialxNodes.count(L"generic_matarial_2"), 1u);
    EXPECT_EQ(test_support::countToolkitCalls("ProWindowActivate"), 1u);
    EXPECT_NE(window(m_id).viewPortRenderer(), before);
    EXPECT_TRUE(window(m_id).viewPortRenderer()->m_started);
}

}  // namespace
