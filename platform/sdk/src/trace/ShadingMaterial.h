// An uber material resolved for shading: each modelled parameter becomes a
// constant or a texture, so a hit never searches the parameter map.
//
// Not modelled (kept in the material, without effect on the image):
// refraction caustics (0x115), coating mode and metalness (0x119, 0x11B),
// coating thickness (0x11E), displacement (0x126), subsurface scattering
// (0x127 to 0x12B), back scattering (0x12C, 0x12D), blending (0x12E to
// 0x130), two-sided front face (0x131) and the Schlick switch (0x133);
// 0x132 is read as the emission weight.
#pragma once

#include <memory>
#include <unordered_map>

#include "Texture.h"
#include "TraceScene.h"
#include "Vec3.h"

namespace vlrsdk::trace {

// The largest index of refraction the renderer takes; larger ones render as
// it.
inline constexpr float kLargestIor = 10.f;

// Parameter values at one surface point, clamped to their valid ranges.
struct SurfaceParameters {
    Vec3 diffuseColor{1.f};
    float diffuseWeight = 1.f;
    float diffuseRoughness = 0.f;

    Vec3 reflectionColor{1.f};
    float reflectionWeight = 0.f;
    float reflectionRoughness = 0.f;
    float reflectionAnisotropy = 0.f;
    float reflectionRotation = 0.f;
    bool reflectionMetalness = false;  // mode 2
    float reflectionIorOrMetalness = 1.5f;

    Vec3 refractionColor{1.f};
    float refractionWeight = 0.f;
    float refractionRoughness = 0.f;
    float refractionIor = 1.5f;
    bool refractionThin = false;
    Vec3 absorptionColor{1.f};
    float absorptionDistance = 1.f;

    Vec3 coatingColor{1.f};
    float coatingWeight = 0.f;
    float coatingRoughness = 0.f;
    float coatingIor = 1.5f;
    Vec3 coatingTransmissionColor{1.f};

    Vec3 sheenColor{0.f};
    float sheenTint = 0.f;
    float sheenWeight = 0.f;

    Vec3 emission{0.f};  // colour x weight
    bool emissionDoubleSided = false;

    float transparency = 0.f;
};

// Tangent-space normals of the four layers; null: the surface normal.
enum class NormalLayer { Diffuse = 0, Reflection, Refraction, Coating, Count };

class ShadingMaterial {
public:
    // The grey (0.5) diffuse used for shapes without material.
    ShadingMaterial();
    ShadingMaterial(const Material& material, TextureCache& textures);

    SurfaceParameters evaluate(float u, float v) const;
    // Transparency alone, for shadow rays.
    float transparency(float u, float v) const;
    // Colour x weight of the emission (zero when not emissive).
    Vec3 emission(float u, float v) const;
    // Tangent-space normal of a layer in [-1, 1]^3 (false: no normal map).
    bool normalMap(NormalLayer layer, float u, float v, Vec3* normal) const;

    bool mayBeTransparent() const { return m_mayBeTransparent; }
    bool isEmissive() const { return m_isEmissive; }
    bool emissionDoubleSided() const { return m_emissionDoubleSided; }
    bool hasNormalMaps() const { return m_hasNormalMaps; }
    bool hasAbsorption() const { return m_hasAbsorption; }
    // Whether some layer reflects like a mirror or a glossy surface (a
    // specular reflection, a coating or a refracting layer's reflection):
    // such surfaces throw the lights' reflections (caustics) onto others.
    bool reflectsSpecularly() const { return m_reflectsSpecularly; }
    // Whether shading reads texture coordinates (a texture or normal map)
    // or the surface's tangent (anisotropy, normal maps); without either,
    // hits skip fetching them.
    bool readsUvs() const { return m_readsUvs; }
    // Rough estimate of the emitted radiance, for choosing lights.
    float emissionLuminanceEstimate() const;

    struct Param {
        float value[4] = {0.f, 0.f, 0.f, 0.f};
        Texture texture;
        float scalar(float u, float v) const { return texture ? texture.lookupScalar(u, v) : value[0]; }
        Vec3 rgb(float u, float v) const
        {
            return texture ? texture.lookupRgb(u, v) : Vec3(value[0], value[1], value[2]);
        }
    };

private:
    enum Slot {
        DiffuseColor,
        DiffuseWeight,
        DiffuseRoughness,
        ReflectionColor,
        ReflectionWeight,
        ReflectionRoughness,
        ReflectionAnisotropy,
        ReflectionRotation,
        ReflectionIor,
        RefractionColor,
        RefractionWeight,
        RefractionRoughness,
        RefractionIor,
        AbsorptionColor,
        AbsorptionDistance,
        CoatingColor,
        CoatingWeight,
        CoatingRoughness,
        CoatingIor,
        CoatingTransmissionColor,
        SheenColor,
        SheenTint,
        SheenWeight,
        EmissionColor,
        EmissionWeight,
        Transparency,
        SlotCount
    };

    Param m_params[SlotCount];
    Texture m_normalMaps[int(NormalLayer::Count)];
    bool m_reflectionMetalness = false;
    bool m_refractionThin = false;
    bool m_emissionDoubleSided = false;
    bool m_reflectsSpecularly = false;
    bool m_mayBeTransparent = false;
    bool m_isEmissive = false;
    bool m_hasNormalMaps = false;
    bool m_hasAbsorption = false;
    bool m_readsUvs = false;
};

// Resolved materials by source material; a new material object (a commit)
// resolves anew.
class MaterialCache {
public:
    const ShadingMaterial* get(const MaterialPtr& material, TextureCache& textures);
    void prune();

private:
    struct Entry {
        MaterialPtr source;
        std::unique_ptr<ShadingMaterial> shading;
    };
    std::unordered_map<const Material*, Entry> m_entries;
    ShadingMaterial m_default;
};

}  // namespace vlrsdk::trace
