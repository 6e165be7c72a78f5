// What a model loses on its way into the host's scene, counted per surface
// (every use of a mesh counted), so that each loss is said once with how
// much of the model it touches.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <tiny_gltf.h>

namespace vlr_host {

class LostFeatures {
public:
    // Counts what the surface of this primitive, shown with this material
    // (null: none), cannot carry.
    void countSurface(const tinygltf::Primitive& primitive, const tinygltf::Material* material);

    // One line per feature lost, naming it and how many surfaces it touches.
    std::vector<std::string> warnings() const;

private:
    enum Feature { VertexColours, TextureAlpha, SpecularGlossiness, FeatureCount };

    std::array<std::size_t, FeatureCount> m_surfaces{};
};

}  // namespace vlr_host
