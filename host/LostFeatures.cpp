/*
 * countSurface is called once per drawn primitive and adds to per-feature counts held in a fixed
 * array indexed by the Feature enum. warnings then turns each nonzero count into one message, so
 * every surface must be counted before warnings is read.
 */
#include "LostFeatures.h"

namespace vlr_host {

namespace {

std::string surfaceCount(std::size_t count)
{
    // Only exactly one takes the singular: 1 gives "1 surface", 3 gives "3 surfaces".
    return std::to_string(count) + (count == 1 ? " surface" : " surfaces");
}

}  // namespace

void LostFeatures::countSurface(const tinygltf::Primitive& primitive, const tinygltf::Material* material)
{
    // Host surfaces carry positions, normals and texture coordinates only.
    if (primitive.attributes.count("COLOR_0")) ++m_surfaces[VertexColours];
    // Without a material only the vertex colour loss can apply, since the alpha and extension
    // checks read the material.
    if (!material) return;
    // Host appearances are opaque but for one transparency value: a cut-out
    // or see-through texture shows as solid.
    if ((material->alphaMode == "MASK" || material->alphaMode == "BLEND") &&
        material->pbrMetallicRoughness.baseColorTexture.index >= 0)
        ++m_surfaces[TextureAlpha];
    if (material->extensions.count("KHR_materials_pbrSpecularGlossiness")) ++m_surfaces[SpecularGlossiness];
}

std::vector<std::string> LostFeatures::warnings() const
{
    std::vector<std::string> lines;
    // A zero count adds no line, so a model that loses nothing yields an empty list. Lines follow
    // the enum's order.
    if (const std::size_t count = m_surfaces[VertexColours])
        lines.push_back("vertex colours (COLOR_0) are not carried by host surfaces: " + surfaceCount(count) +
                        " render without them");
    if (const std::size_t count = m_surfaces[TextureAlpha])
        lines.push_back(
            "base colour texture alpha (alphaMode MASK or BLEND) is not carried by host "
            "appearances: " +
            surfaceCount(count) + " show solid where their texture is cut out or see-through");
    if (const std::size_t count = m_surfaces[SpecularGlossiness])
        lines.push_back("specular-glossiness materials (KHR_materials_pbrSpecularGlossiness) are not read: " +
                        surfaceCount(count) + " show their materials' metallic-roughness values instead");
    return lines;
}

}  // namespace vlr_host
