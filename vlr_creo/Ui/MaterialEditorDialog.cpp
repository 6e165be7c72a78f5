/*
 * Builds and runs the modal material editor. The constructor checks its two pointers, sets
 * placement and the close action, builds the layout (which creates the three views), wires their
 * signals and then blocks in runModal until the user closes the dialog. Selecting in the manager
 * view drives the graph view; activating a node calls editMaterial, which opens a nested
 * parameters dialog and writes its material back; selecting a template calls
 * createMaterialFromTemplate. The flag m_editingMaterial is the shared state that keeps a second
 * parameters dialog from opening while the first one runs the host's loop. The destructor
 * disconnects signals before it frees the views.
 */
#include "vlr_creo/Ui/MaterialEditorDialog.h"

#include <cctype>

#include "protk/ProUIDialog.h"
#include "protk/ProUILayout.h"
#include "protk/ProUIPushbutton.h"
#include "vlr/Assert.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Log.h"
#include "vlr_creo/Ui/LayoutHelpers.h"

namespace vlr_creo::Ui {

namespace {

constexpr const char* DialogName = "VLR_MATERIAL_EDITOR";
constexpr const char* MainLayout = "MaterialEditorDialog_MainLayout";
constexpr const char* LeftLayout = "MaterialEditorDialog_MainLayout_Left";
constexpr const char* RightLayout = "MaterialEditorDialog_MainLayout_Right";
constexpr const char* DrawingAreaLayout = "MaterialEditorDialog_DrawingAreayLayout";
constexpr const char* LeftBottomLayout = "MaterialEditorDialog_MainLayout_Left_Bottom";
constexpr const char* ButtonsLayout = "Buttons";
constexpr const char* CloseButton = "Close";

// The host's "centre on the main window".
constexpr int StartLocation = 5;

// The C library's character classes hold for single bytes only; wider
// characters count as not lower case and keep their case.
bool isLowerCase(wchar_t c)
{
    // The range check comes first, since std::islower takes only unsigned-char values; a wchar_t
    // may be signed.
    return c >= 0 && c <= 255 && std::islower(static_cast<unsigned char>(c));
}

wchar_t toLowerCase(wchar_t c)
{
    // L'A' (65) becomes L'a'; anything above 255 is returned unchanged.
    if (c < 0 || c > 255) return c;
    return static_cast<wchar_t>(static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c))));
}

// Marks an edit under way for as long as the object lives, on every path.
class EditingMark {
public:
    // The reference must outlive the mark; here it is a member of the dialog that owns the call.
    explicit EditingMark(bool& editing) : m_editing(editing) { m_editing = true; }
    ~EditingMark() { m_editing = false; }
    EditingMark(const EditingMark&) = delete;
    EditingMark& operator=(const EditingMark&) = delete;

private:
    bool& m_editing;
};

}  // namespace

MaterialEditorDialog::MaterialEditorDialog(MaterialsManager* manager, MaterialsLibrary* library)
    : RenderDialog(DialogName, 1024, 768, L"Material Editor"),
      m_materialsManager(manager),
      m_materialsLibrary(library)
{
    VLR_ASSERT(m_materialsManager);
    VLR_ASSERT(m_materialsLibrary);
    // A failure from here on destroys the views (members) and then the host
    // dialog (the base).
    checkProStatus(ProUIDialogStartlocationSet(dialogName(), StartLocation));
    // The order matters: the views exist only after buildLayout, connectSignals dereferences them,
    // and runModal must come last because it does not return until the dialog is closed.
    setCloseAction();
    buildLayout();
    connectSignals();
    runModal();
}

MaterialEditorDialog::~MaterialEditorDialog()
{
    // Each lambda captures this and uses the views, so all connections go before any view is
    // freed.
    m_templateSelectedConnection.disconnect();
    m_materialSelectedConnection.disconnect();
    m_nodeActivatedConnection.disconnect();
    // Parameters dialog first, then the views, in a fixed order, while the host dialog still
    // exists.
    m_nodeParametersDialog.reset();
    m_materialsGraphView.reset();
    m_materialsLibraryView.reset();
    m_materialsManagerView.reset();
}

void MaterialEditorDialog::addLayoutIn(const char* parent, const char* layout, const ProUIGridopts& grid)
{
    checkProStatus(ProUILayoutLayoutAdd(dialogName(), parent, layout, &grid));
}

// Rows 0 to 2 of the dialog hold the main layout, a separator and the button row. The left layout
// spans columns 0 to 2 (graph view above the options menu), and the right layout at column 3
// stacks the manager view, the preview area and the library view.
int MaterialEditorDialog::buildLayout()
{
    const char* dialog = dialogName();

    ProUIGridopts grid = gridPlacement(0, 0);
    checkProStatus(ProUIDialogLayoutAdd(dialog, MainLayout, &grid));
    grid = gridPlacement(1, 0);
    // The separator and the button row don't stretch downward, so extra height goes to the main
    // layout.
    grid.attachBottom = 0;
    grid.topOffset = 10;
    grid.bottomOffset = 10;
    checkProStatus(ProUIDialogSeparatorAdd(dialog, "Separator2", &grid));
    grid = gridPlacement(2, 0);
    grid.attachBottom = 0;
    checkProStatus(ProUIDialogLayoutAdd(dialog, ButtonsLayout, &grid));

    grid = gridPlacement(0, 0);
    checkProStatus(ProUILayoutPushbuttonAdd(dialog, ButtonsLayout, CloseButton, &grid));
    checkProStatus(ProUIPushbuttonTextSet(dialog, CloseButton, L"Close"));
    // The button ends the dialog as closing its window does.
    checkProStatus(ProUIPushbuttonActivateActionSet(dialog, CloseButton, RenderDialog::closeAction,
                                                    static_cast<RenderDialog*>(this)));

    grid = gridPlacement(0, 0);
    grid.horizontalCells = 3;
    addLayoutIn(MainLayout, LeftLayout, grid);
    addLayoutIn(MainLayout, RightLayout, gridPlacement(0, 3));
    addLayoutIn(LeftLayout, DrawingAreaLayout, gridPlacement(0, 0));

    // Created here and not earlier because it needs DrawingAreaLayout to exist in the host dialog.
    m_materialsGraphView =
        std::make_unique<MaterialsGraphView>(dialog, DrawingAreaLayout, 0, 0, m_materialsManager);

    grid = gridPlacement(1, 0);
    grid.attachBottom = 0;
    addLayoutIn(LeftLayout, LeftBottomLayout, grid);
    grid = gridPlacement(0, 0);
    checkProStatus(ProUILayoutOptionmenuAdd(dialog, LeftBottomLayout, "options", &grid));

    m_materialsManagerView =
        std::make_unique<MaterialsManagerView>(dialog, RightLayout, 0, 0, m_materialsManager);

    grid = gridPlacement(1, 0);
    checkProStatus(ProUILayoutDrawingareaAdd(dialog, RightLayout, "PreviewView", &grid));

    m_materialsLibraryView =
        std::make_unique<MaterialsLibraryView>(dialog, RightLayout, 2, 0, m_materialsLibrary);
    return 3;
}

void MaterialEditorDialog::connectSignals()
{
    // The template id is copied into the lambda's parameter, so it stays valid even if the
    // emitting view changes its own copy during the call.
    m_templateSelectedConnection = m_materialsLibraryView->templateSelected().connect(
        [this](std::wstring templateId) { createMaterialFromTemplate(templateId); });
    m_materialSelectedConnection = m_materialsManagerView->materialSelected().connect(
        [this](const std::wstring& materialId) { m_materialsGraphView->showMaterial(materialId); });
    m_nodeActivatedConnection = m_materialsGraphView->nodeActivated().connect(
        [this](const std::wstring& materialId) { editMaterial(materialId); });
}

void MaterialEditorDialog::createMaterialFromTemplate(const std::wstring& templateId)
{
    VLR_ASSERT(!templateId.empty());
    // An id the library doesn't hold returns quietly, adding nothing.
    const auto found = m_materialsLibrary->find(templateId);
    if (found == m_materialsLibrary->end()) return;
    // A copy, so the new material and the library template stay separate.
    const vlr::DataMaterialx material = found->second;

    // The host wants material ids in lower case.
    std::wstring baseId = templateId;
    // The first character that isn't a lower-case byte (a capital, a digit, a wide character) logs
    // both warnings and lowercases the whole id once; break stops after that single pass.
    for (const wchar_t c : baseId) {
        if (isLowerCase(c)) continue;
        logWarning(L"Creo expects all material ids in lower case");
        logWarning(L"Id of template " + templateId + L" converted to lowercase");
        for (wchar_t& converted : baseId) converted = toLowerCase(converted);
        break;
    }

    // Never over a material that exists (a scene material may already carry
    // a name made this way).
    std::size_t number = m_materialsManager->materials().size();
    while (m_materialsManager->hasMaterial(baseId + std::to_wstring(number))) ++number;
    // With 3 materials and template "Glass", base "glass" tries "glass3", then "glass4" if
    // "glass3" exists, and stores the first free one.
    m_materialsManager->setMaterial(baseId + std::to_wstring(number), material);
}

void MaterialEditorDialog::editMaterial(const std::wstring& id)
{
    VLR_ASSERT(!id.empty());
    // Copies: the parameters dialog runs the host's loop, in which the
    // node (which holds the id) and the manager's collection may change.
    const std::wstring materialId = id;
    const vlr::DataMaterialx material = m_materialsManager->getMaterial(materialId);
    // A second activation while the parameters dialog runs the host's loop ends here and changes
    // nothing.
    if (m_editingMaterial) return;

    // Cleared on every way out, including a throw from the dialog or from setMaterial.
    const EditingMark editing(m_editingMaterial);
    // Declared after the mark, so it is destroyed first: the dialog is gone before
    // m_editingMaterial turns false, as the field's comment promises.
    struct DialogReset {
        std::unique_ptr<NodeParametersDialog>& dialog;
        ~DialogReset() { dialog.reset(); }
    } dialogReset{m_nodeParametersDialog};

    // The parameters dialog runs until the user closes it; only then does the next line run.
    m_nodeParametersDialog = std::make_unique<NodeParametersDialog>(material);
    // Written back under the copied id whether or not anything was edited; a throw skips it and
    // still frees the dialog.
    m_materialsManager->setMaterial(materialId, m_nodeParametersDialog->material());
}

}  // namespace vlr_creo::Ui
