// The modal material editor "VLR_MATERIAL_EDITOR": the window's materials
// in a list, the one chosen there drawn as a node, and the template library.
// Choosing a material in the list shows it as the node; double-clicking the
// node opens the parameters dialog on a copy of that material, and the copy
// goes back into the manager when that dialog closes; activating a template
// adds a new material made from it.
//
// Constructing the object shows the dialog and returns once the user has
// closed it; the caller then destroys it. The host and the signals hold the
// object's address: it is neither copied nor moved.
#pragma once

#include <memory>
#include <string>

#include <boost/signals2/connection.hpp>

#include "vlr_creo/MaterialsLibrary.h"
#include "vlr_creo/MaterialsManager.h"
#include "vlr_creo/Ui/MaterialsGraphView.h"
#include "vlr_creo/Ui/MaterialsLibraryView.h"
#include "vlr_creo/Ui/MaterialsManagerView.h"
#include "vlr_creo/Ui/NodeParametersDialog.h"
#include "vlr_creo/Ui/RenderDialog.h"

namespace vlr_creo::Ui {

class MaterialEditorDialog : public RenderDialog {
public:
    // The manager must track a collection. When building the dialog fails,
    // nothing of it is left with the host.
    MaterialEditorDialog(MaterialsManager* manager, MaterialsLibrary* library);
    ~MaterialEditorDialog() override;

    // A new material made from the template: a copy of it under the
    // template's id in lower case followed by the smallest number, from the
    // manager's material count on, that no material has yet. An unknown
    // template is ignored.
    void createMaterialFromTemplate(const std::wstring& templateId);
    // Opens the parameters dialog on a copy of the material and writes the
    // copy back once it is closed, edited or not. Does nothing while a
    // parameters dialog is open.
    void editMaterial(const std::wstring& materialId);

protected:
    int buildLayout() override;
    void onComponentUpdated(std::string) override {}
    void onFileSelected(std::string, std::wstring) override {}

private:
    void addLayoutIn(const char* parent, const char* layout, const ProUIGridopts& grid);
    void connectSignals();

    MaterialsManager* m_materialsManager;
    MaterialsLibrary* m_materialsLibrary;
    std::unique_ptr<NodeParametersDialog> m_nodeParametersDialog;
    // From before the parameters dialog is shown until it is gone.
    bool m_editingMaterial = false;
    std::unique_ptr<MaterialsManagerView> m_materialsManagerView;
    std::unique_ptr<MaterialsLibraryView> m_materialsLibraryView;
    std::unique_ptr<MaterialsGraphView> m_materialsGraphView;
    boost::signals2::scoped_connection m_templateSelectedConnection;
    boost::signals2::scoped_connection m_nodeActivatedConnection;
    boost::signals2::scoped_connection m_materialSelectedConnection;
};

}  // namespace vlr_creo::Ui
