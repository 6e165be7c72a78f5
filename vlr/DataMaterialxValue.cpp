/*
 * Builds and reads the tagged parameter value: each constructor sets the tag and fills only the
 * payload that matches it, and each getter asserts that tag before it returns its payload. The
 * other payloads keep their defaults from the header: empty strings, (0, 0, 0, 1) and 0.
 */
#include "vlr/DataMaterialxValue.h"

#include "vlr/Assert.h"

namespace vlr {

DataMaterialxValue::DataMaterialxValue(const Double4& value) : m_type(Type::Double4), m_double4(value)
{
}

DataMaterialxValue::DataMaterialxValue(double value)
    : m_type(Type::Double4), m_double4{value, value, value, 1.0}
{
}

DataMaterialxValue::DataMaterialxValue(std::uint32_t value) : m_type(Type::Uint), m_uint(value)
{
}

// Only the three text tags take a string. Any other tag reaches the default branch and trips the
// assertion.
DataMaterialxValue::DataMaterialxValue(Type type, const std::wstring& text) : m_type(type)
{
    switch (type) {
    case Type::ConnectionNode: m_connectionNode = text; break;
    case Type::ConnectionNodex: m_connectionNodex = text; break;
    case Type::TextureOverride: m_textureOverride = text; break;
    default: VLR_ASSERT(false);
    }
}

const Double4& DataMaterialxValue::getDouble4() const
{
    VLR_ASSERT(isTypeOf(Type::Double4));
    return m_double4;
}

std::uint32_t DataMaterialxValue::getUint() const
{
    VLR_ASSERT(isTypeOf(Type::Uint));
    return m_uint;
}

const std::wstring& DataMaterialxValue::getConnectionNodex() const
{
    VLR_ASSERT(isTypeOf(Type::ConnectionNodex));
    return m_connectionNodex;
}

const std::wstring& DataMaterialxValue::getConnectionNode() const
{
    VLR_ASSERT(isTypeOf(Type::ConnectionNode));
    return m_connectionNode;
}

const std::wstring& DataMaterialxValue::getTextureOverride() const
{
    VLR_ASSERT(isTypeOf(Type::TextureOverride));
    return m_textureOverride;
}

}  // namespace vlr
