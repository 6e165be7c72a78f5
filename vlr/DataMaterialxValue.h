// One uber-material parameter value with the tag that says which payload is
// meaningful. Getters assert the tag: reading another payload is a caller's
// error, not a conversion.
#pragma once

#include <cstdint>
#include <string>

#include "vlr/VectorTypes.h"

namespace vlr {

class DataMaterialxValue {
public:
    enum class Type {
        Double4 = 0,
        Uint = 1,
        ConnectionNode = 2,   // name of a material node
        ConnectionNodex = 3,  // name of another uber material
        TextureOverride = 4,  // image file path
        None = 5,             // no value
    };

    DataMaterialxValue() = default;
    explicit DataMaterialxValue(const Double4& value);
    // A scalar x is held as (x, x, x, 1).
    explicit DataMaterialxValue(double value);
    explicit DataMaterialxValue(std::uint32_t value);
    // For ConnectionNode, ConnectionNodex and TextureOverride only.
    DataMaterialxValue(Type type, const std::wstring& text);

    Type type() const { return m_type; }
    bool isTypeOf(Type type) const { return m_type == type; }

    const Double4& getDouble4() const;
    std::uint32_t getUint() const;
    const std::wstring& getConnectionNodex() const;
    const std::wstring& getConnectionNode() const;
    const std::wstring& getTextureOverride() const;

private:
    Type m_type = Type::None;
    std::wstring m_connectionNode;
    std::wstring m_connectionNodex;
    std::wstring m_textureOverride;
    Double4 m_double4{0.0, 0.0, 0.0, 1.0};
    std::uint32_t m_uint = 0;
};

}  // namespace vlr
