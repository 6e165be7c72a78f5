/*
 * Walks every uber material's texture overrides, skips the empty paths, and hands each remaining
 * one to a converter along with the whole scene. The diffuse color texture is aimed at the diffuse
 * color parameter; every other override is aimed at its own parameter.
 */
#include "vlr/DataScene.h"

#include "vlr/MaterialParameters.h"
#include "vlr/TextureOverride.h"

namespace vlr {

void DataScene::convertTextureOverrides()
{
    for (auto& [id, material] : materialxNodes) {
        for (const auto& [parameter, path] : material.textureOverrides) {
            if (path.empty()) continue;
            if (parameter == ParameterDiffuseColorTexture)
                convertDiffuseColorTexture(material, ParameterDiffuseColor, path, *this);
            else
                convertTextureOverride(material, parameter, path, *this);
        }
    }
}

}  // namespace vlr
