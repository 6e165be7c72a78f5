/*
 * An uber material's parameters are written per kind by setValue and setTextureOverride and read
 * back by hasValue and getValue, all keyed by uber parameter id.
 */
#include "vlr/DataMaterialx.h"

#include "vlr/Assert.h"

namespace vlr {

bool DataMaterialx::hasValue(std::uint32_t id) const
{
    // textureOverrides is not searched: for an id holding only a texture override this returns
    // false while getValue returns a TextureOverride value.
    return double4Values.contains(id) || uintValues.contains(id) || connectionNodes.contains(id) ||
           connectionNodexes.contains(id);
}

std::pair<DataMaterialxValue, bool> DataMaterialx::getValue(std::uint32_t id) const
{
    using Type = DataMaterialxValue::Type;
    // Example: an id with both a texture override and a Double4 value yields the TextureOverride,
    // because that map is searched first.
    if (auto it = textureOverrides.find(id); it != textureOverrides.end())
        return {DataMaterialxValue(Type::TextureOverride, it->second), true};
    if (auto it = connectionNodes.find(id); it != connectionNodes.end())
        return {DataMaterialxValue(Type::ConnectionNode, it->second), true};
    if (auto it = connectionNodexes.find(id); it != connectionNodexes.end())
        return {DataMaterialxValue(Type::ConnectionNodex, it->second), true};
    if (auto it = double4Values.find(id); it != double4Values.end())
        return {DataMaterialxValue(it->second), true};
    if (auto it = uintValues.find(id); it != uintValues.end()) return {DataMaterialxValue(it->second), true};
    return {DataMaterialxValue(), false};
}

void DataMaterialx::setValue(std::uint32_t id, const DataMaterialxValue& value)
{
    using Type = DataMaterialxValue::Type;
    switch (value.type()) {
    case Type::Double4: double4Values[id] = value.getDouble4(); break;
    case Type::Uint: uintValues[id] = value.getUint(); break;
    case Type::ConnectionNode: connectionNodes[id] = value.getConnectionNode(); break;
    case Type::ConnectionNodex: connectionNodexes[id] = value.getConnectionNodex(); break;
    // Any other tag, such as TextureOverride or None, fails VLR_ASSERT, which throws
    // AssertionError instead of aborting, and nothing is stored.
    default:
        // Texture overrides go through setTextureOverride; None has no payload.
        VLR_ASSERT(false);
    }
}

void DataMaterialx::setTextureOverride(std::uint32_t id, const std::wstring& path)
{
    // An empty path is stored as well, and it still comes first in getValue over the id's other
    // entries.
    textureOverrides[id] = path;
}

}  // namespace vlr
