/*
 * Puts a host drawing area into a dialog layout and keeps at most one MaterialNodeVisualizer in
 * it, redrawn whole after each change. The host calls the static actions with the view's address
 * as application data, and each hands control through runHostAction to a member handler. A press
 * on the node starts a drag (m_dragging set to 1, m_selectedNode set, the cursor kept), each move
 * shifts the node by the cursor's travel, and the release ends it. showMaterial and the manager's
 * removal signal both replace the node, and both clear the drag state first, so m_selectedNode
 * never outlives the node it points to.
 */
#include "vlr_creo/Ui/MaterialsGraphView.h"

#include <string>

#include "protk/ProUIDrawingarea.h"
#include "protk/ProUILayout.h"
#include "vlr/Assert.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Log.h"
#include "vlr_creo/Ui/HostAction.h"
#include "vlr_creo/Ui/LayoutHelpers.h"

namespace vlr_creo::Ui {

namespace {

// Light grey, given as an RGB value.
constexpr int Background = 0x01F0F0F0;

// Reads the cursor position the host reports for the component. A failing status throws from
// checkProStatus, so the (0, 0) start is never returned.
ProUIPoint cursorPosition(const char* dialog, const char* component)
{
    ProUIPoint point{0, 0};
    checkProStatus(ProUIDrawingareaCursorposGet(dialog, component, &point));
    return point;
}

}  // namespace

MaterialsGraphView::MaterialsGraphView(const char* dialog, const char* layout, int row, int column,
                                       MaterialsManager* manager)
    : m_dialog(dialog), m_layout(layout), m_materialsManager(manager)
{
    VLR_ASSERT(m_dialog);
    VLR_ASSERT(m_layout);
    VLR_ASSERT(m_materialsManager);

    const ProUIGridopts grid = gridPlacement(row, column);
    // The area must exist before any action or colour can be set on it. From here on, a failure
    // must remove it again.
    checkProStatus(ProUILayoutDrawingareaAdd(m_dialog, m_layout, DrawingArea, &grid));
    try {
        registerActions();
        checkProStatus(ProUIDrawingareaBackgroundcolorSet(m_dialog, DrawingArea, Background));
    } catch (...) {
        // No destructor runs for a constructor that throws.
        removeDrawingArea();
        throw;
    }
    // Connected last, after everything inside the try that can fail, so a throw before this point
    // leaves no connection holding this.
    m_materialRemovedConnection = m_materialsManager->materialRemoved().connect(
        [this](const std::wstring& id) { onMaterialRemoved(id); });
}

void MaterialsGraphView::registerActions()
{
    checkProStatus(ProUIDrawingareaPostmanagenotifyActionSet(m_dialog, DrawingArea, postManageAction, this));
    checkProStatus(ProUIDrawingareaResizeActionSet(m_dialog, DrawingArea, resizeAction, this));
    checkProStatus(ProUIDrawingareaUpdateActionSet(m_dialog, DrawingArea, updateAction, this));
    checkProStatus(ProUIDrawingareaEnableTracking(m_dialog, DrawingArea));
    checkProStatus(ProUIDrawingareaLbuttonarmActionSet(m_dialog, DrawingArea, lbuttonArmAction, this));
    checkProStatus(ProUIDrawingareaLbuttondisarmActionSet(m_dialog, DrawingArea, lbuttonDisarmAction, this));
    checkProStatus(ProUIDrawingareaLbuttondblclkActionSet(m_dialog, DrawingArea, lbuttonDblclkAction, this));
    checkProStatus(ProUIDrawingareaMoveActionSet(m_dialog, DrawingArea, moveAction, this));
}

MaterialsGraphView::~MaterialsGraphView()
{
    // Disconnected first, so no removal signal reaches the view while its node and area go.
    m_materialRemovedConnection.disconnect();
    // Clears m_selectedNode before the node it points at is destroyed.
    endDrag();
    m_node.reset();
    removeDrawingArea();
}

void MaterialsGraphView::removeDrawingArea() noexcept
{
    // A failure is only logged. This runs from the destructor and from the constructor's catch,
    // where a second throw must not escape.
    const int status = ProUILayoutDrawingareaRemove(m_dialog, m_layout, DrawingArea);
    if (status == PRO_TK_NO_ERROR) return;
    try {
        logError(std::string("Can't remove drawing area ") + DrawingArea + ": " +
                 ProToolkitErrorName(status));
    } catch (...) {
        // Not even the message could be made; the host keeps the area.
    }
}

void MaterialsGraphView::showMaterial(const std::wstring& materialId)
{
    // No material has an empty id; a list row showing none selects nothing.
    if (materialId.empty()) return;
    const vlr::DataMaterialx& material = m_materialsManager->getMaterial(materialId);
    // The material is fetched and the new node built before the old one is touched, so a throw
    // from either leaves the shown node and any drag as they were.
    auto node =
        std::make_unique<MaterialNodeVisualizer>(m_dialog, DrawingArea, materialId, material, NodeX, NodeY);
    endDrag();
    m_node = std::move(node);
    redraw();
}

void MaterialsGraphView::onMaterialRemoved(const std::wstring& materialId)
{
    // A removal of another material, or one with no node shown, leaves the area untouched.
    if (!m_node || m_node->materialId() != materialId) return;
    endDrag();
    m_node.reset();
    // No node is left, so clearing the area is the whole redraw.
    checkProStatus(ProUIDrawingareaClear(m_dialog, DrawingArea));
}

void MaterialsGraphView::endDrag()
{
    m_dragging = 0;
    m_selectedNode = nullptr;
    m_lastCursorPosition = ProUIPoint{0, 0};
}

void MaterialsGraphView::redraw()
{
    checkProStatus(ProUIDrawingareaClear(m_dialog, DrawingArea));
    if (m_node) m_node->draw();
}

void MaterialsGraphView::onPress(const char* dialog, const char* component)
{
    const ProUIPoint point = cursorPosition(dialog, component);
    // The cursor is recorded on every press, even one during a drag, so the next move measures
    // from here.
    m_lastCursorPosition = point;
    // A press while a drag is under way starts no second drag.
    if (m_dragging != 0) return;
    if (m_node && m_node->contains(point)) {
        m_selectedNode = m_node.get();
        m_selectedNode->setSelected(true);
        m_dragging = 1;
        // The redraw shows the node as selected at once.
        redraw();
    } else {
        m_selectedNode = nullptr;
        m_dragging = 0;
    }
}

void MaterialsGraphView::onMove(const char* dialog, const char* component)
{
    if (m_dragging != 1) return;
    VLR_ASSERT(m_selectedNode);
    const ProUIPoint point = cursorPosition(dialog, component);
    // The node moves by the cursor's travel since the last event. With the node at (100, 100), the
    // last cursor at (150, 120) and this one at (155, 118), it goes to (105, 98).
    m_selectedNode->moveTo(m_selectedNode->x() + point.x - m_lastCursorPosition.x,
                           m_selectedNode->y() + point.y - m_lastCursorPosition.y);
    m_lastCursorPosition = point;
    redraw();
}

void MaterialsGraphView::onRelease()
{
    if (m_dragging != 1) return;
    VLR_ASSERT(m_selectedNode);
    // The node is deselected before endDrag drops the pointer, and the redraw then shows it plain.
    m_selectedNode->setSelected(false);
    endDrag();
    redraw();
}

void MaterialsGraphView::onDoubleClick(const char* dialog, const char* component)
{
    const ProUIPoint point = cursorPosition(dialog, component);
    // Only a double click inside the shown node emits.
    if (!m_node || !m_node->contains(point)) return;
    // A copy: the slot may replace the node (and its id) while it runs.
    const std::wstring materialId = m_node->materialId();
    m_nodeActivated(materialId);
}

void MaterialsGraphView::lbuttonArmAction(const char* dialog, const char* component, ProAppData appdata)
{
    // Forwards the press to onPress on the view found in the application data.
    runHostAction<MaterialsGraphView>(appdata,
                                      [&](MaterialsGraphView& self) { self.onPress(dialog, component); });
}

void MaterialsGraphView::lbuttonDisarmAction(const char*, const char*, ProAppData appdata)
{
    runHostAction<MaterialsGraphView>(appdata, [](MaterialsGraphView& self) { self.onRelease(); });
}

void MaterialsGraphView::lbuttonDblclkAction(const char* dialog, const char* component, ProAppData appdata)
{
    runHostAction<MaterialsGraphView>(
        appdata, [&](MaterialsGraphView& self) { self.onDoubleClick(dialog, component); });
}

void MaterialsGraphView::moveAction(const char* dialog, const char* component, ProAppData appdata)
{
    runHostAction<MaterialsGraphView>(appdata,
                                      [&](MaterialsGraphView& self) { self.onMove(dialog, component); });
}

void MaterialsGraphView::postManageAction(const char*, const char*, ProAppData appdata)
{
    // After the host manages the area, and after each resize below, the node is drawn again from
    // scratch.
    runHostAction<MaterialsGraphView>(appdata, [](MaterialsGraphView& self) { self.redraw(); });
}

void MaterialsGraphView::resizeAction(const char*, const char*, ProAppData appdata)
{
    runHostAction<MaterialsGraphView>(appdata, [](MaterialsGraphView& self) { self.redraw(); });
}

void MaterialsGraphView::updateAction(const char*, const char*, ProAppData appdata)
{
    // The host repaints what was drawn; nothing to add.
    runHostAction<MaterialsGraphView>(appdata, [](MaterialsGraphView&) {});
}

}  // namespace vlr_creo::Ui
