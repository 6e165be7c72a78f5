// An uber material of the support library: parameters by id, attached to shapes.
#pragma once

#include <cstdint>

#include "vlr/ContextObject.h"
#include "vlrsdk/vlrx.h"

namespace vlr {

class Contextx;
class MaterialNode;
class Shape;

class Materialx : public ContextObject<_vlrxmaterial*> {
public:
    Materialx(Contextx& contextx, std::uint32_t type);
    Materialx(Materialx&&) noexcept = default;
    // Uber materials are deleted through their support context.
    ~Materialx() override;

    void setParameterU(std::uint32_t parameter, std::uint32_t value);
    void setParameterF(std::uint32_t parameter, float x, float y, float z, float w);
    void setParameterN(std::uint32_t parameter, const MaterialNode& node);
    void setParameterUber(std::uint32_t parameter, const Materialx& material);
    void attachToShape(Shape& shape);
    // Makes the changes since the last commit visible to rendering.
    void commit();

private:
    Contextx* m_contextx;
};

}  // namespace vlr
