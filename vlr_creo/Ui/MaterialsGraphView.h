// The node view of the material editor: a host drawing area showing at most
// one material as a node box. The user drags the node with the left button;
// a double click on it emits the material's id (the editor then opens the
// parameters dialog).
//
// Each change clears the whole area and draws the node anew. The node is a
// copy made when the material was shown: it does not follow later changes
// of the material, only its removal. Replacing or removing the node ends a
// drag that is under way. The host holds the view's address for its
// actions: the view is neither copied nor moved, and must go before its
// manager and before the host dialog.
#pragma once

#include <memory>
#include <string>

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include "protk/ProToolkit.h"
#include "protk/ProUI.h"
#include "vlr_creo/MaterialsManager.h"
#include "vlr_creo/Ui/MaterialNodeVisualizer.h"

namespace vlr_creo::Ui {

class MaterialsGraphView {
public:
    using MaterialSignal = boost::signals2::signal<void(const std::wstring& materialId)>;

    // The drawing area's component name.
    static constexpr const char* DrawingArea = "MaterialsGraphView";
    // Where a newly shown node's top left corner goes.
    static constexpr int NodeX = 100;
    static constexpr int NodeY = 100;

    // Adds the drawing area at (row, column) of the layout. When a step
    // after that fails, the area is removed before the error leaves.
    MaterialsGraphView(const char* dialog, const char* layout, int row, int column,
                       MaterialsManager* manager);
    // Disconnects from the manager and removes the drawing area; never
    // throws.
    ~MaterialsGraphView();
    MaterialsGraphView(const MaterialsGraphView&) = delete;
    MaterialsGraphView& operator=(const MaterialsGraphView&) = delete;

    // Shows the manager's material as the only node, at (NodeX, NodeY) and
    // unselected. An empty id is ignored; an unknown one throws before the
    // shown node changes.
    void showMaterial(const std::wstring& materialId);
    // The shown material went: the area is left empty.
    void onMaterialRemoved(const std::wstring& materialId);

    // Emitted inside the double-click action with the shown material's id.
    MaterialSignal& nodeActivated() { return m_nodeActivated; }
    // The shown node, or null.
    const MaterialNodeVisualizer* node() const { return m_node.get(); }
    bool dragging() const { return m_dragging != 0; }

    // Host actions of the drawing area; the application data is the view.
    static void lbuttonArmAction(const char* dialog, const char* component, ProAppData appdata);
    static void lbuttonDisarmAction(const char* dialog, const char* component, ProAppData appdata);
    static void lbuttonDblclkAction(const char* dialog, const char* component, ProAppData appdata);
    static void moveAction(const char* dialog, const char* component, ProAppData appdata);
    static void postManageAction(const char* dialog, const char* component, ProAppData appdata);
    static void resizeAction(const char* dialog, const char* component, ProAppData appdata);
    static void updateAction(const char* dialog, const char* component, ProAppData appdata);

private:
    void registerActions();
    void onPress(const char* dialog, const char* component);
    void onRelease();
    void onMove(const char* dialog, const char* component);
    void onDoubleClick(const char* dialog, const char* component);
    // Clears the area and draws the node, if there is one.
    void redraw();
    // Forgets the drag without redrawing: the node it held is going.
    void endDrag();
    void removeDrawingArea() noexcept;

    const char* m_dialog;
    const char* m_layout;
    std::unique_ptr<MaterialNodeVisualizer> m_node;
    int m_dragging = 0;
    MaterialsManager* m_materialsManager;
    // The node the current press hit: m_node or null.
    MaterialNodeVisualizer* m_selectedNode = nullptr;
    ProUIPoint m_lastCursorPosition{0, 0};
    MaterialSignal m_nodeActivated;
    boost::signals2::scoped_connection m_materialRemovedConnection;
};

}  // namespace vlr_creo::Ui
