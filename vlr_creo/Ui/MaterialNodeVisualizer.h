// One uber material drawn as a box on a drawing area: a header with the
// material's display name and one input row per parameter label the
// material sets, in label order.
//
// The node draws a copy of the material taken when it was made; its rows
// point into that copy, so the node is neither copied nor moved.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "protk/ProUI.h"
#include "vlr/DataMaterialx.h"
#include "vlr_creo/Ui/MaterialNodeVisualizerInput.h"

namespace vlr_creo::Ui {

class MaterialNodeVisualizer {
public:
    static constexpr int Width = 200;
    static constexpr int HeaderHeight = 16;

    // (x, y) is the top left corner.
    MaterialNodeVisualizer(const char* dialog, const char* drawingArea, const std::wstring& materialId,
                           const vlr::DataMaterialx& material, int x, int y);
    MaterialNodeVisualizer(const MaterialNodeVisualizer&) = delete;
    MaterialNodeVisualizer& operator=(const MaterialNodeVisualizer&) = delete;

    // The outline (highlighted when selected), the header and the rows.
    void draw() const;
    void drawHeader() const;
    // Neither redraws.
    void setSelected(bool selected) { m_selected = selected; }
    void moveTo(int x, int y);

    // Left and top edges are inside, right and bottom edges outside.
    bool contains(const ProUIPoint& point) const;
    int x() const { return m_x; }
    int y() const { return m_y; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool selected() const { return m_selected; }
    const std::wstring& materialId() const { return m_materialId; }

private:
    void createInputVisualizers();

    const char* m_dialog;
    const char* m_parentDrawingArea;
    int m_x;
    int m_y;
    int m_width = Width;
    int m_height = 0;
    bool m_selected = false;
    std::wstring m_materialId;
    vlr::DataMaterialx m_material;
    std::vector<std::unique_ptr<MaterialNodeVisualizerInput>> m_inputVisualizers;
};

}  // namespace vlr_creo::Ui
