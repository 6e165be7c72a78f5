/*
 * Draws one material as a box on a host drawing area. The constructor copies the material and
 * creates one input row per distinct parameter label, stacked below a fixed header; the box height
 * is the header plus the row heights. draw paints the outline, then the header, then each row;
 * moveTo re-stacks the rows the same way without drawing; contains hit-tests the box. Rows hold a
 * pointer to the node's own copy of the material.
 */
#include "vlr_creo/Ui/MaterialNodeVisualizer.h"

#include <cstdint>
#include <map>

#include "protk/ProUIDrawingarea.h"
#include "vlr/Assert.h"
#include "vlr/MaterialParameters.h"
#include "vlr_creo/CreoException.h"

namespace vlr_creo::Ui {

namespace {

// Host colour table entries and font styles.
constexpr int OutlineColor = 0;
constexpr int SelectedOutlineColor = 3;
constexpr int HeaderColor = 8;
constexpr int TitleColor = 0;
constexpr int TitleFontStyle = 8;

}  // namespace

MaterialNodeVisualizer::MaterialNodeVisualizer(const char* dialog, const char* drawingArea,
                                               const std::wstring& materialId,
                                               const vlr::DataMaterialx& material, int x, int y)
    : m_dialog(dialog),
      m_parentDrawingArea(drawingArea),
      m_x(x),
      m_y(y),
      m_materialId(materialId),
      m_material(material)
{
    VLR_ASSERT(m_dialog);
    VLR_ASSERT(m_parentDrawingArea);
    createInputVisualizers();
}

void MaterialNodeVisualizer::createInputVisualizers()
{
    // Rows are created once; a second call would append duplicates and make the height wrong.
    VLR_ASSERT(m_inputVisualizers.empty());

    // One row per label: ids sharing a label (all unknown ids share one)
    // show once, as the id met last. Texture overrides get no row.
    std::map<std::wstring, std::uint32_t> rows;
    // The map both sorts rows by label and keeps one id per label. The sets are added in the order
    // below, so an id from a later set replaces an earlier one that has the same label.
    const auto addRows = [&rows](const auto& values) {
        for (const auto& entry : values)
            rows[vlr::parameterLabel(static_cast<int>(entry.first))] = entry.first;
    };
    addRows(m_material.double4Values);
    addRows(m_material.uintValues);
    addRows(m_material.connectionNodes);
    addRows(m_material.connectionNodexes);

    // Rows start right under the header; with no parameters the height stays 16, the header alone.
    int offset = HeaderHeight;
    for (const auto& [label, id] : rows) {
        // Each row keeps &m_material, the node's own copy, so the rows can read it as long as the
        // node lives.
        m_inputVisualizers.push_back(std::make_unique<MaterialNodeVisualizerInput>(
            m_dialog, m_parentDrawingArea, id, &m_material, m_x, m_y + offset));
        offset += m_inputVisualizers.back()->height();
    }
    m_height = offset;
}

void MaterialNodeVisualizer::draw() const
{
    // Rows add nothing to the width: every row is drawn inside the fixed 200-pixel box.
    const ProUIRectangle outline{m_x, m_y, m_width, m_height};
    checkProStatus(ProUIDrawingareaFgcolorSet(m_dialog, m_parentDrawingArea,
                                              m_selected ? SelectedOutlineColor : OutlineColor));
    checkProStatus(ProUIDrawingareaRectDraw(m_dialog, m_parentDrawingArea, &outline));
    // The header is filled after the outline, over its top part; rows come last, so they stay
    // visible.
    drawHeader();
    for (const auto& input : m_inputVisualizers) input->draw();
}

void MaterialNodeVisualizer::drawHeader() const
{
    const ProUIRectangle header{m_x, m_y, m_width, HeaderHeight};
    const ProUIPoint titleAt{m_x, m_y};
    checkProStatus(ProUIDrawingareaFgcolorSet(m_dialog, m_parentDrawingArea, HeaderColor));
    checkProStatus(ProUIDrawingareaRectFill(m_dialog, m_parentDrawingArea, &header));
    // The font style is set before each title because the rows set a different style on the same
    // drawing area.
    checkProStatus(ProUIDrawingareaFontstyleSet(m_dialog, m_parentDrawingArea, TitleFontStyle));
    checkProStatus(ProUIDrawingareaFgcolorSet(m_dialog, m_parentDrawingArea, TitleColor));
    checkProStatus(
        ProUIDrawingareaStringDraw(m_dialog, m_parentDrawingArea, &titleAt, m_material.name.c_str()));
}

void MaterialNodeVisualizer::moveTo(int x, int y)
{
    m_x = x;
    m_y = y;
    // Same stacking as createInputVisualizers: a node moved to (10, 20) puts its first row at y
    // 36.
    int rowY = m_y + HeaderHeight;
    for (const auto& input : m_inputVisualizers) {
        input->setPosition(m_x, rowY);
        rowY += input->height();
    }
}

bool MaterialNodeVisualizer::contains(const ProUIPoint& point) const
{
    // Half-open bounds: a node at (10, 20), 200 wide and 16 high, holds x 10 to 209 and y 20 to
    // 35, so (210, 25) is outside.
    return m_x <= point.x && point.x < m_x + m_width && m_y <= point.y && point.y < m_y + m_height;
}

}  // namespace vlr_creo::Ui
