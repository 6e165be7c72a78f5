// The add-in's seven commands on the host's ribbon: owns the buttons, loads
// the ribbon file that places them, then enables each button and connects it
// to its Plugin action.
#pragma once

#include <array>

#include <boost/signals2/connection.hpp>

#include "vlr_creo/Ui/AssignMaterialButton.h"
#include "vlr_creo/Ui/GltfExportButton.h"
#include "vlr_creo/Ui/MaterialEditorButton.h"
#include "vlr_creo/Ui/SaveViewportScreenshotButton.h"
#include "vlr_creo/Ui/StartRenderButton.h"
#include "vlr_creo/Ui/StopRenderButton.h"
#include "vlr_creo/Ui/ViewPortSettings.h"

namespace vlr_creo {

class Plugin;

class Ribbon {
public:
    // Registers the seven commands, loads "lumora_ribbonui.rbn", enables
    // and connects the buttons. Host failures throw CreoException; the
    // buttons built so far are destroyed again and their commands, which
    // stay with the host, report themselves unavailable.
    explicit Ribbon(Plugin* plugin);
    Ribbon(const Ribbon&) = delete;
    Ribbon& operator=(const Ribbon&) = delete;

private:
    Plugin* m_plugin;
    Ui::StartRenderButton m_startRenderButton;
    Ui::StopRenderButton m_stopRenderButton;
    Ui::ViewPortSettings m_viewPortSettings;
    Ui::MaterialEditorButton m_materialEditorButton;
    Ui::AssignMaterialButton m_assignMaterialButton;
    Ui::GltfExportButton m_gltfExportButton;
    Ui::SaveViewportScreenshotButton m_saveViewportScreenshotButton;
    // Destroyed first, last to first, before the buttons.
    std::array<boost::signals2::scoped_connection, 7> m_connections;
};

}  // namespace vlr_creo
