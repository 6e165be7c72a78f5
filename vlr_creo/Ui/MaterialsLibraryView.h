// The material templates of the plug-in's library as a one-column host
// table ("Material Template") in a layout of the material editor. Each row
// is named after its template's id; activating a row emits that id.
//
// The library does not change while the view exists: the rows are made
// once. The host holds the view's address for the table's action: the view
// is neither copied nor moved, and must go before the host dialog.
#pragma once

#include <string>

#include <boost/signals2/signal.hpp>

#include "protk/ProToolkit.h"
#include "vlr_creo/MaterialsLibrary.h"

namespace vlr_creo::Ui {

class MaterialsLibraryView {
public:
    using TemplateSignal = boost::signals2::signal<void(std::wstring templateId)>;

    static constexpr const char* TableName = "MaterialsLibraryView";
    // A row's name: this prefix and the template id in UTF-8.
    static constexpr const char* RowPrefix = "MaterialsLibraryView_row_";

    // Builds the table at (row, column) of the layout with a row per
    // template. When a step after adding the table fails, the table is
    // removed before the error leaves.
    MaterialsLibraryView(const char* dialog, const char* layout, int row, int column,
                         MaterialsLibrary* library);
    // Removes the table; never throws.
    ~MaterialsLibraryView();
    MaterialsLibraryView(const MaterialsLibraryView&) = delete;
    MaterialsLibraryView& operator=(const MaterialsLibraryView&) = delete;

    // Emitted inside the table's activate action, once per activated cell,
    // with the template id of the cell's row.
    TemplateSignal& templateSelected() { return m_templateSelected; }

    // The table's activate action; the application data is the view.
    static void activateAction(const char* dialog, const char* component, ProAppData appdata);

private:
    void fillTable();
    void onActivated(const char* dialog, const char* component);
    void removeTable() noexcept;

    MaterialsLibrary* m_materialsLibrary;
    const char* m_dialog;
    const char* m_layout;
    TemplateSignal m_templateSelected;
};

}  // namespace vlr_creo::Ui
