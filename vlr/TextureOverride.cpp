#include "vlr/TextureOverride.h"

#include "vlr/DataScene.h"
#include "vlr/MaterialParameters.h"

namespace vlr {

void convertTextureOverride(DataMaterialx& material, std::uint32_t parameter, const std::wstring& path,
                            DataScene& scene)
{
    // A path-only image: the renderer loads it from the file.
    DataImage image;
    image.path = path;
    scene.images[path] = image;

    // The display name, not the material's key, so materials that share a
    // name and a path share one node.
    const std::wstring nodeName = material.name + L"material_imageTexture_" + path;
    scene.materialNodes[nodeName] = makeImageTextureNode(nodeName, path);
    material.connectionNodes[parameter] = nodeName;
}

void convertDiffuseColorTexture(DataMaterialx& material, std::uint32_t parameter, const std::wstring& path,
                                DataScene& scene)
{
    convertTextureOverride(material, parameter, path, scene);
}

DataMaterialNode makeImageTextureNode(const std::wstring& name, const std::wstring& path)
{
    DataMaterialNode node;
    node.type = ImageTextureNodeType;
    node.name = name;
    node.imageLinks[L"data"] = path;
    return node;
}

namespace {

std::wstring textureOverridePath(const DataMaterialx& material, std::uint32_t id)
{
    auto it = material.textureOverrides.find(id);
    return it == material.textureOverrides.end() ? std::wstring() : it->second;
}

}  // namespace

std::wstring diffuseColorTexturePath(const DataMaterialx& material)
{
    return textureOverridePath(material, ParameterDiffuseColorTexture);
}

std::wstring diffuseNormalTexturePath(const DataMaterialx& material)
{
    return textureOverridePath(material, ParameterDiffuseNormal);
}

}  // namespace vlr
