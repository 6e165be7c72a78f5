// Turns the image paths that uber materials name per parameter into image
// entries and image-texture nodes of the scene, and links each parameter to
// its node. Runs before every hand-over to the renderer; running it again
// writes equal entries.
#pragma once

#include <cstdint>
#include <string>

#include "vlr/DataMaterialNode.h"
#include "vlr/DataMaterialx.h"

namespace vlr {

struct DataScene;

void convertTextureOverride(DataMaterialx& material, std::uint32_t parameter, const std::wstring& path,
                            DataScene& scene);
// The diffuse colour texture's image feeds the diffuse colour parameter.
void convertDiffuseColorTexture(DataMaterialx& material, std::uint32_t parameter, const std::wstring& path,
                                DataScene& scene);

DataMaterialNode makeImageTextureNode(const std::wstring& name, const std::wstring& path);

std::wstring diffuseColorTexturePath(const DataMaterialx& material);
std::wstring diffuseNormalTexturePath(const DataMaterialx& material);

}  // namespace vlr
