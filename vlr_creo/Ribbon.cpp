/*
 * Loads the ribbon file, then wires each of the seven buttons to one Plugin member. Each
 * connection is kept in m_connections, so every click path is cut when the Ribbon is destroyed,
 * before the buttons go.
 */
#include "vlr_creo/Ribbon.h"

#include "protk/ProCommand.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Plugin.h"
#include "vlr_creo/ResourceFile.h"

namespace vlr_creo {

namespace {

// Enables the button and connects its signal to the Plugin action.
template <class Button>
boost::signals2::connection connectButton(Button& button, Plugin* plugin, void (Plugin::*action)() noexcept)
{
    button.m_enabled = true;
    // The lambda holds the raw plugin pointer, so the Plugin must outlive this connection; the
    // scoped_connection in m_connections ends it with the Ribbon.
    return button.m_clicked.connect([plugin, action] { (plugin->*action)(); });
}

}  // namespace

Ribbon::Ribbon(Plugin* plugin) : m_plugin(plugin)
{
    // A failed load logs the file's name and throws CreoException before any button is enabled or
    // connected.
    checkResourceFileStatus(ProRibbonDefinitionfileLoad(L"lumora_ribbonui.rbn"), ResourceFile::Ribbon,
                            "lumora_ribbonui.rbn");
    m_connections[0] = connectButton(m_startRenderButton, m_plugin, &Plugin::startRender);
    m_connections[1] = connectButton(m_stopRenderButton, m_plugin, &Plugin::stopRender);
    m_connections[2] = connectButton(m_viewPortSettings, m_plugin, &Plugin::openViewPortSettings);
    m_connections[3] = connectButton(m_materialEditorButton, m_plugin, &Plugin::openMaterialEditor);
    m_connections[4] = connectButton(m_assignMaterialButton, m_plugin, &Plugin::assignMaterial);
    m_connections[5] = connectButton(m_gltfExportButton, m_plugin, &Plugin::exportGltf);
    m_connections[6] =
        connectButton(m_saveViewportScreenshotButton, m_plugin, &Plugin::saveViewportScreenshot);
}

}  // namespace vlr_creo
