// One input row of a material node on a drawing area: a port circle whose
// colour tells the kind of value the material holds for the parameter, and
// the parameter's display label beside it.
#pragma once

#include <cstdint>

#include "vlr/DataMaterialx.h"

namespace vlr_creo::Ui {

class MaterialNodeVisualizerInput {
public:
    // Row height in pixels.
    static constexpr int Height = 20;

    // material is the owning node's copy and must outlive the row; (x, y) is
    // the node's left edge and the row's top.
    MaterialNodeVisualizerInput(const char* dialog, const char* drawingArea, std::uint32_t parameterId,
                                const vlr::DataMaterialx* material, int x, int y);

    void draw() const;
    void drawPort() const;
    int height() const { return Height; }
    void setPosition(int x, int y);

private:
    // The port's colour: the first map of the material holding the id.
    int portColor() const;

    const char* m_dialog;
    const char* m_parentDrawingArea;
    std::uint32_t m_parameterId;
    const vlr::DataMaterialx* m_material;
    int m_x;
    int m_y;
};

}  // namespace vlr_creo::Ui
