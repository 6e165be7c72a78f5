// A glTF material as the CAD host holds it: an appearance with basic or
// advanced parameters, and the colour texture and bump map of the surfaces
// that use it.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <tiny_gltf.h>

#include "creo_host/Appearances.h"

namespace vlr_host {

// Advanced appearance parameter ids the add-in reads.
namespace AdvancedId {
constexpr int DiffuseWeight = 0;
constexpr int DiffuseColor = 1;
constexpr int ReflectionWeight = 3;
constexpr int ReflectionColor = 4;
constexpr int ReflectionGloss = 5;  // the add-in takes one minus it as roughness
constexpr int ReflectionMetal = 9;  // flag: metalness reflection
constexpr int Transparency = 10;
constexpr int RefractionColor = 11;
constexpr int RefractionGloss = 12;
constexpr int RefractionIor = 13;
}  // namespace AdvancedId

// The values of a glTF material that the host carries, with glTF's defaults.
struct MaterialValues {
    std::array<double, 3> baseColor{1.0, 1.0, 1.0};
    double opacity = 1.0;  // base colour alpha, where the material blends
    double metallic = 1.0;
    double roughness = 1.0;
    double transmission = 0.0;
    double ior = 1.5;
    int baseColorTexture = -1;
    int normalTexture = -1;

    // What the host cannot carry is named in warnings ("material NAME: ...").
    static MaterialValues of(const tinygltf::Material& material, std::vector<std::string>& warnings);
};

// Transmission lets most light through; the rest meets the glass's
// reflecting surface, so transmissive parts stay visible.
constexpr double kTransmissionPassing = 0.9;

// The host appearance of a material, named `name` (which keys the material
// in the add-in, so it must be unique per material). Matte opaque
// dielectrics use the basic parameters, every other material the advanced
// ones. The texture files become the colour texture and the bump map.
creo_host::Appearance appearanceOf(const MaterialValues& values, const std::wstring& name,
                                   const std::optional<std::filesystem::path>& colorTexture,
                                   const std::optional<std::filesystem::path>& normalTexture);

// Unique appearance names for the model's materials, in order: the
// material's name, else "material N"; repeated names get " (N)" appended;
// each fits the host's text size.
std::vector<std::wstring> appearanceNames(const tinygltf::Model& model);

// The name of the appearance of primitives without a material.
const std::wstring& defaultAppearanceName();

}  // namespace vlr_host
