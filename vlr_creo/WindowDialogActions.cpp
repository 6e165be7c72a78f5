// The window's dialog actions: render settings, material editor and
// material assignment.
#include <memory>

#include "protk/ProWindow.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Plugin.h"
#include "vlr_creo/SurfaceAppearance.h"
#include "vlr_creo/Ui/MaterialEditorDialog.h"
#include "vlr_creo/Ui/MaterialSelectorDialog.h"
#include "vlr_creo/Ui/RenderSettingsDialog.h"
#include "vlr_creo/Window.h"

namespace vlr_creo {

void Window::openViewPortSettings()
{
    // The dialog shows the device in use.
    if (m_viewPortRenderer)
        m_settings.creationFlags = m_viewPortRenderer->m_renderer.m_context.m_creationFlags;
    {
        const auto dialog = std::make_unique<Ui::RenderSettingsDialog>(&plugin, m_settings);
        m_settings = dialog->settings();
    }
    if (m_viewPortRenderer &&
        m_viewPortRenderer->m_renderer.m_context.m_creationFlags != m_settings.creationFlags)
        recreateRenderer();
    saveSettings();
}

void Window::openMaterialEditor()
{
    m_materialsManager.trackMaterials(&m_scene.materialxNodes);
    std::make_unique<Ui::MaterialEditorDialog>(&m_materialsManager, &plugin.m_materialsLibrary).reset();
    checkProStatus(ProWindowActivate(m_id));
    recreateRenderer();
}

void Window::assignMaterial()
{
    m_materialsManager.trackMaterials(&m_scene.materialxNodes);
    std::wstring id;
    {
        const auto selector = std::make_unique<Ui::MaterialSelectorDialog>(&m_materialsManager);
        id = selector->materialId();
    }
    if (id.empty() || !m_materialsManager.hasMaterial(id)) return;

    // A copy: the host keeps running during the selection and may push the
    // scene again, changing or replacing the window's materials meanwhile.
    const vlr::DataMaterialx material = m_materialsManager.getMaterial(id);
    for (const SelectedSurface& surface : selectSurfaces()) writeSurfaceAppearance(surface, id, material);

    checkProStatus(ProWindowActivate(m_id));
    checkProStatus(ProWindowRepaint(m_id));
    recreateRenderer();
}

}  // namespace vlr_creo
