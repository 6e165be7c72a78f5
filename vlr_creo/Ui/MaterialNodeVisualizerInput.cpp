/*
 * Draws one parameter row of a material node: a coloured port circle centred on the node's left
 * edge, then the parameter's label to its right. The colour comes from which value set of the
 * material holds the row's id. The material is read through a pointer it does not own, and
 * setPosition only stores the new corner; the owner redraws.
 */
#include "vlr_creo/Ui/MaterialNodeVisualizerInput.h"

#include "protk/ProUIDrawingarea.h"
#include "vlr/Assert.h"
#include "vlr/MaterialParameters.h"
#include "vlr_creo/CreoException.h"

namespace vlr_creo::Ui {

namespace {

// Host colour table entries.
constexpr int OutlineColor = 0;
constexpr int LabelColor = 0;
constexpr int Double4Color = 10;
constexpr int UintColor = 9;
constexpr int NodeLinkColor = 11;
constexpr int MaterialLinkColor = 12;
constexpr int OtherColor = 7;
constexpr int LabelFontStyle = 1;

// The port circle sits in a square this wide, half of it left of the node.
constexpr int PortSize = 10;

}  // namespace

MaterialNodeVisualizerInput::MaterialNodeVisualizerInput(const char* dialog, const char* drawingArea,
                                                         std::uint32_t parameterId,
                                                         const vlr::DataMaterialx* material, int x, int y)
    : m_dialog(dialog),
      m_parentDrawingArea(drawingArea),
      m_parameterId(parameterId),
      m_material(material),
      m_x(x),
      m_y(y)
{
    VLR_ASSERT(m_dialog);
    VLR_ASSERT(m_parentDrawingArea);
    VLR_ASSERT(m_material);
}

int MaterialNodeVisualizerInput::portColor() const
{
    // Checked in the same order the node adds its value sets; the first set holding the id
    // decides, and OtherColor is used when none does.
    if (m_material->double4Values.contains(m_parameterId)) return Double4Color;
    if (m_material->uintValues.contains(m_parameterId)) return UintColor;
    if (m_material->connectionNodes.contains(m_parameterId)) return NodeLinkColor;
    if (m_material->connectionNodexes.contains(m_parameterId)) return MaterialLinkColor;
    return OtherColor;
}

void MaterialNodeVisualizerInput::drawPort() const
{
    // A 10-pixel square shifted half left: x 100, y 40 gives x 95 to 104 and y 42 to 51, centred
    // on (100, 47).
    const ProUIRectangle square{m_x - PortSize / 2, m_y + 2, PortSize, PortSize};
    checkProStatus(ProUIDrawingareaFgcolorSet(m_dialog, m_parentDrawingArea, portColor()));
    // Fill first, then the outline, so the border stays on top of the fill.
    checkProStatus(ProUIDrawingareaEllipseFill(m_dialog, m_parentDrawingArea, &square));
    checkProStatus(ProUIDrawingareaFgcolorSet(m_dialog, m_parentDrawingArea, OutlineColor));
    checkProStatus(ProUIDrawingareaEllipseDraw(m_dialog, m_parentDrawingArea, &square));
}

void MaterialNodeVisualizerInput::draw() const
{
    drawPort();
    // The label starts one port width to the right, clear of the circle.
    const ProUIPoint labelAt{m_x + PortSize, m_y};
    checkProStatus(ProUIDrawingareaFgcolorSet(m_dialog, m_parentDrawingArea, LabelColor));
    // Set on each draw because the node header leaves its own style on the same drawing area.
    checkProStatus(ProUIDrawingareaFontstyleSet(m_dialog, m_parentDrawingArea, LabelFontStyle));
    checkProStatus(ProUIDrawingareaStringDraw(m_dialog, m_parentDrawingArea, &labelAt,
                                              vlr::parameterLabel(static_cast<int>(m_parameterId))));
}

void MaterialNodeVisualizerInput::setPosition(int x, int y)
{
    m_x = x;
    m_y = y;
}

}  // namespace vlr_creo::Ui
