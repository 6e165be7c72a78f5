// The modal dialog in which the user picks one of a window's materials: the
// materials list and nothing else. Activating a row ends the dialog with
// that row's material id; closing the window ends it without one.
//
// Constructing the object shows the dialog and returns once it has ended;
// the caller then reads materialId and destroys the object.
#pragma once

#include <memory>
#include <string>

#include <boost/signals2/connection.hpp>

#include "vlr_creo/MaterialsManager.h"
#include "vlr_creo/Ui/MaterialsManagerView.h"
#include "vlr_creo/Ui/RenderDialog.h"

namespace vlr_creo::Ui {

class MaterialSelectorDialog : public RenderDialog {
public:
    // The manager must track a collection. When building the dialog fails,
    // nothing of it is left with the host.
    explicit MaterialSelectorDialog(MaterialsManager* manager);
    ~MaterialSelectorDialog() override;

    // The chosen id; empty when the dialog was closed without a choice.
    const std::wstring& materialId() const { return m_materialId; }

protected:
    int buildLayout() override;
    void onComponentUpdated(std::string) override {}
    void onFileSelected(std::string, std::wstring) override {}

private:
    void onMaterialSelected(const std::wstring& materialId);

    MaterialsManager* m_materialsManager;
    const char* m_layout;
    std::unique_ptr<MaterialsManagerView> m_materialsManagerView;
    boost::signals2::scoped_connection m_materialSelectedConnection;
    std::wstring m_materialId;
};

}  // namespace vlr_creo::Ui
