/*
 * Turns a scene material's parameter map into a fixed array of per-slot constants or textures, so
 * that shading a hit reads slots by index. The constructor clamps each constant into its slot's
 * range from kSlots, resolves textures and normal maps through a TextureCache, and derives flags
 * such as emissive or transparent. evaluate, transparency and emission then read only the slots
 * that those flags and the layer weights make relevant. They clamp again because texture values
 * are never clamped at construction. MaterialCache keeps one resolved material per source material
 * and hands out a grey default for null.
 */
#include "ShadingMaterial.h"

#include <cmath>

namespace vlrsdk::trace {

namespace {

// Emission and the absorption distance have no upper bound of their own;
// this one keeps every sum of passes finite. The rotation (in turns) may be
// any number; it is bounded alike.
constexpr float kUnbounded = 1e6f;

// Rows pair with the Slot enumerators by position, since the constructor indexes kSlots by slot
// number, so reordering either one breaks the pairing.
struct SlotDescription {
    uint32_t id;
    bool colour;  // sRGB-decoded when read from an 8-bit image
    float defaults[4];
    // The physical range a value is clamped into; NaN takes the default.
    float low, high;
};

// Parameter ids and the values that apply when a parameter is unset. They
// follow the add-in's own default material; the diffuse layer alone is on.
constexpr SlotDescription kSlots[] = {
    {0x100, true, {1.f, 1.f, 1.f, 1.f}, 0.f, 1.f},                  // diffuse colour
    {0x101, false, {1.f, 1.f, 1.f, 1.f}, 0.f, 1.f},                 // diffuse weight
    {0x102, false, {0.f, 0.f, 0.f, 1.f}, 0.f, 1.f},                 // diffuse roughness
    {0x104, true, {1.f, 1.f, 1.f, 1.f}, 0.f, 1.f},                  // reflection colour
    {0x105, false, {0.f, 0.f, 0.f, 1.f}, 0.f, 1.f},                 // reflection weight
    {0x106, false, {0.f, 0.f, 0.f, 1.f}, 0.f, 1.f},                 // reflection roughness
    {0x107, false, {0.f, 0.f, 0.f, 1.f}, -1.f, 1.f},                // reflection anisotropy
    {0x108, false, {0.f, 0.f, 0.f, 1.f}, -kUnbounded, kUnbounded},  // reflection anisotropy rotation
    // Reflection IOR, or metalness in mode 2 (whose range the mode sets).
    {0x10A, false, {1.5f, 1.5f, 1.5f, 1.f}, 1.f, kLargestIor},
    {0x10D, true, {1.f, 1.f, 1.f, 1.f}, 0.f, 1.f},              // refraction colour
    {0x10E, false, {0.f, 0.f, 0.f, 1.f}, 0.f, 1.f},             // refraction weight
    {0x10F, false, {0.f, 0.f, 0.f, 1.f}, 0.f, 1.f},             // refraction roughness
    {0x110, false, {1.5f, 1.5f, 1.5f, 1.f}, 1.f, kLargestIor},  // refraction IOR
    {0x113, true, {1.f, 1.f, 1.f, 1.f}, 0.f, 1.f},              // absorption colour
    {0x114, false, {1.f, 1.f, 1.f, 1.f}, 0.f, kUnbounded},      // absorption distance
    {0x116, true, {1.f, 1.f, 1.f, 1.f}, 0.f, 1.f},              // coating colour
    {0x117, false, {0.f, 0.f, 0.f, 1.f}, 0.f, 1.f},             // coating weight
    {0x118, false, {0.f, 0.f, 0.f, 1.f}, 0.f, 1.f},             // coating roughness
    {0x11A, false, {1.5f, 1.5f, 1.5f, 1.f}, 1.f, kLargestIor},  // coating IOR
    {0x11D, true, {1.f, 1.f, 1.f, 1.f}, 0.f, 1.f},              // coating transmission colour
    {0x11F, true, {0.f, 0.f, 0.f, 1.f}, 0.f, 1.f},              // sheen colour
    {0x120, false, {0.f, 0.f, 0.f, 1.f}, 0.f, 1.f},             // sheen tint
    {0x121, false, {0.f, 0.f, 0.f, 1.f}, 0.f, 1.f},             // sheen weight
    {0x122, true, {1.f, 1.f, 1.f, 1.f}, 0.f, kUnbounded},       // emission colour
    {0x132, false, {0.f, 0.f, 0.f, 1.f}, 0.f, kUnbounded},      // emission weight
    {0x125, false, {0.f, 0.f, 0.f, 1.f}, 0.f, 1.f},             // transparency
};
// Checks the row count against SlotCount's 26 enumerators; it cannot catch rows that are in the
// wrong order.
static_assert(std::size(kSlots) == 26);

// Indexed by NormalLayer: diffuse, reflection, refraction, coating.
constexpr uint32_t kNormalIds[int(NormalLayer::Count)] = {0x103, 0x10C, 0x111, 0x11C};
constexpr uint32_t kReflectionMode = 0x109;
constexpr uint32_t kRefractionThin = 0x112;
constexpr uint32_t kEmissionMode = 0x124;

// Every comparison with NaN is false, which is why the nested ternary ends at 0 for it; +inf gives
// 1.
float unit(float v)
{
    return v > 0.f ? (v < 1.f ? v : 1.f) : 0.f;
}  // NaN -> 0
Vec3 unit(const Vec3& c)
{
    return {unit(c.x), unit(c.y), unit(c.z)};
}
float nonNegative(float v)
{
    return v > 0.f ? (v < kUnbounded ? v : kUnbounded) : 0.f;
}  // NaN -> 0; at most kUnbounded
Vec3 nonNegative(const Vec3& c)
{
    return {nonNegative(c.x), nonNegative(c.y), nonNegative(c.z)};
}
// Anything below 1, NaN and -inf included, becomes 1; e.g. 0.8 gives 1 and 12 gives kLargestIor.
float ior(float v)
{
    return v >= 1.f ? (v < kLargestIor ? v : kLargestIor) : 1.f;
}

// Into [low, high], infinities included; NaN becomes the fallback.
float clamped(float v, float low, float high, float fallback)
{
    if (std::isnan(v)) return fallback;
    return v < low ? low : (v > high ? high : v);
}

// The mode the value rounds to (as lround would); NaN is none.
bool modeIs(const Material& material, uint32_t id, int mode)
{
    const auto it = material.parameters.find(id);
    if (it == material.parameters.end()) return false;
    const float v = it->second.value[0];
    // Example: 1.6 lies in [1.5, 2.5) and counts as mode 2; an unset parameter counts as no mode
    // at all.
    return v >= float(mode) - 0.5f && v < float(mode) + 0.5f;
}

// A texture counts as above any threshold because its texels are not inspected here; for colours
// one channel above is enough.
bool anyAbove(const ShadingMaterial::Param& p, float threshold, bool colour)
{
    if (p.texture) return true;
    if (!colour) return p.value[0] > threshold;
    return p.value[0] > threshold || p.value[1] > threshold || p.value[2] > threshold;
}

// True when some channel would attenuate light, or when a texture might.
bool anyBelowOne(const ShadingMaterial::Param& p)
{
    return p.texture || p.value[0] < 1.f || p.value[1] < 1.f || p.value[2] < 1.f;
}

}  // namespace

// Only values are set: every flag stays false and no texture is bound, so evaluate yields just a
// diffuse layer of weight 1 and colour 0.5.
ShadingMaterial::ShadingMaterial()
{
    for (int s = 0; s < SlotCount; ++s)
        for (int c = 0; c < 4; ++c) m_params[s].value[c] = kSlots[s].defaults[c];
    for (int c = 0; c < 3; ++c) m_params[DiffuseColor].value[c] = 0.5f;
}

ShadingMaterial::ShadingMaterial(const Material& material, TextureCache& textures)
{
    // Read first because it changes the range the loop applies to the ReflectionIor slot.
    m_reflectionMetalness = modeIs(material, kReflectionMode, 2);
    // Values from any source (typed by a user, say) are clamped here, once,
    // so that every flag and estimate below sees what shading will use.
    for (int s = 0; s < SlotCount; ++s) {
        const SlotDescription& slot = kSlots[s];
        const bool metalness = s == ReflectionIor && m_reflectionMetalness;
        // In metalness mode the IOR slot holds a metalness in [0, 1]; an unset value takes the
        // default 1.5, which is clamped to 1, so metalness defaults to full.
        const float low = metalness ? 0.f : slot.low, high = metalness ? 1.f : slot.high;
        Param& param = m_params[s];
        const auto it = material.parameters.find(slot.id);
        for (int c = 0; c < 4; ++c) {
            const float v = it != material.parameters.end() ? it->second.value[size_t(c)] : slot.defaults[c];
            // NaN falls back to the default clamped into the same range, and to low only if that
            // default were NaN too.
            param.value[c] = clamped(v, low, high, clamped(slot.defaults[c], low, high, low));
        }
        // If TextureCache rejects the image, the Texture is empty and the clamped constant applies
        // at lookup.
        if (it != material.parameters.end() && it->second.texture)
            param.texture = textures.get(it->second.texture, slot.colour);
    }
    for (int layer = 0; layer < int(NormalLayer::Count); ++layer) {
        const auto it = material.parameters.find(kNormalIds[layer]);
        if (it != material.parameters.end() && it->second.texture)
            m_normalMaps[layer] = textures.get(it->second.texture, false);
        m_hasNormalMaps = m_hasNormalMaps || bool(m_normalMaps[layer]);
    }
    m_emissionDoubleSided = modeIs(material, kEmissionMode, 2);
    const auto thin = material.parameters.find(kRefractionThin);
    // Any nonzero value, negative ones included, makes refraction thin; NaN does not.
    m_refractionThin = thin != material.parameters.end() && thin->second.value[0] != 0.f &&
                       !std::isnan(thin->second.value[0]);

    // The flags err towards true: a texture sets them even if all its texels are zero. evaluate,
    // transparency and emission skip work when they are false, so they must stay true whenever
    // shading could give a nonzero result.
    m_mayBeTransparent = anyAbove(m_params[Transparency], 0.f, false);
    m_reflectsSpecularly = anyAbove(m_params[ReflectionWeight], 0.f, false) ||
                           anyAbove(m_params[CoatingWeight], 0.f, false) ||
                           anyAbove(m_params[RefractionWeight], 0.f, false);
    // Both a positive weight and some positive colour channel are needed; e.g. weight 5 with a
    // black colour is not emissive.
    m_isEmissive =
        anyAbove(m_params[EmissionWeight], 0.f, false) && anyAbove(m_params[EmissionColor], 0.f, true);
    // Absorption counts only when light refracts and some absorption channel is under 1, so a
    // white absorption colour leaves it off.
    m_hasAbsorption =
        anyAbove(m_params[RefractionWeight], 0.f, false) && anyBelowOne(m_params[AbsorptionColor]);
    const Param& anisotropy = m_params[ReflectionAnisotropy];
    // Nonzero anisotropy needs the tangent even when nothing is textured.
    m_readsUvs = m_hasNormalMaps || anisotropy.texture || anisotropy.value[0] != 0.f;
    for (const Param& param : m_params) m_readsUvs = m_readsUvs || bool(param.texture);
}

SurfaceParameters ShadingMaterial::evaluate(float u, float v) const
{
    // A layer's details are read only when its weight is positive; otherwise the layer keeps the
    // struct's defaults, not the material's values.
    SurfaceParameters s;
    // Clamped again because texture lookups bypass the constructor's clamping, and float texels
    // may hold any value.
    s.diffuseColor = unit(m_params[DiffuseColor].rgb(u, v));
    s.diffuseWeight = unit(m_params[DiffuseWeight].scalar(u, v));
    s.diffuseRoughness = unit(m_params[DiffuseRoughness].scalar(u, v));

    s.reflectionWeight = unit(m_params[ReflectionWeight].scalar(u, v));
    if (s.reflectionWeight > 0.f) {
        s.reflectionColor = unit(m_params[ReflectionColor].rgb(u, v));
        s.reflectionRoughness = unit(m_params[ReflectionRoughness].scalar(u, v));
        const float anisotropy = m_params[ReflectionAnisotropy].scalar(u, v);
        // Constants are already in [-1, 1]; this catches textured values, and NaN ends up as -1.
        s.reflectionAnisotropy = anisotropy > -1.f ? (anisotropy < 1.f ? anisotropy : 1.f) : -1.f;
        const float rotation = m_params[ReflectionRotation].scalar(u, v);
        // Only a texture can yield inf or NaN here; both become 0, while finite rotations of any
        // size pass through.
        s.reflectionRotation = std::isfinite(rotation) ? rotation : 0.f;
        s.reflectionMetalness = m_reflectionMetalness;
        const float k = m_params[ReflectionIor].scalar(u, v);
        // One slot with two meanings: clamped to [0, 1] as metalness, or to [1, kLargestIor] as an
        // index.
        s.reflectionIorOrMetalness = m_reflectionMetalness ? unit(k) : ior(k);
    }

    s.refractionWeight = unit(m_params[RefractionWeight].scalar(u, v));
    if (s.refractionWeight > 0.f) {
        s.refractionColor = unit(m_params[RefractionColor].rgb(u, v));
        s.refractionRoughness = unit(m_params[RefractionRoughness].scalar(u, v));
        s.refractionIor = ior(m_params[RefractionIor].scalar(u, v));
        s.refractionThin = m_refractionThin;
        // Skipped without absorption, leaving the colour white and the distance 1.
        if (m_hasAbsorption) {
            s.absorptionColor = unit(m_params[AbsorptionColor].rgb(u, v));
            s.absorptionDistance = nonNegative(m_params[AbsorptionDistance].scalar(u, v));
        }
    }

    s.coatingWeight = unit(m_params[CoatingWeight].scalar(u, v));
    if (s.coatingWeight > 0.f) {
        s.coatingColor = unit(m_params[CoatingColor].rgb(u, v));
        s.coatingRoughness = unit(m_params[CoatingRoughness].scalar(u, v));
        s.coatingIor = ior(m_params[CoatingIor].scalar(u, v));
        s.coatingTransmissionColor = unit(m_params[CoatingTransmissionColor].rgb(u, v));
    }

    s.sheenWeight = unit(m_params[SheenWeight].scalar(u, v));
    if (s.sheenWeight > 0.f) {
        s.sheenColor = unit(m_params[SheenColor].rgb(u, v));
        s.sheenTint = unit(m_params[SheenTint].scalar(u, v));
    }

    // emission and transparency check their flags again; the checks here only save the call.
    if (m_isEmissive) s.emission = emission(u, v);
    s.emissionDoubleSided = m_emissionDoubleSided;
    if (m_mayBeTransparent) s.transparency = transparency(u, v);
    return s;
}

float ShadingMaterial::transparency(float u, float v) const
{
    return m_mayBeTransparent ? unit(m_params[Transparency].scalar(u, v)) : 0.f;
}

Vec3 ShadingMaterial::emission(float u, float v) const
{
    if (!m_isEmissive) return Vec3(0.f);
    // Each factor is clamped to [0, kUnbounded] separately; e.g. textured colour (2, 0, -1) with
    // weight 3 gives (6, 0, 0).
    return nonNegative(m_params[EmissionColor].rgb(u, v)) *
           nonNegative(m_params[EmissionWeight].scalar(u, v));
}

float ShadingMaterial::emissionLuminanceEstimate() const
{
    if (!m_isEmissive) return 0.f;
    const Param& c = m_params[EmissionColor];
    const Param& w = m_params[EmissionWeight];
    // Textured parts count as 1: a guess good enough for choosing lights.
    const float colour = c.texture ? 1.f : luminance(nonNegative(Vec3(c.value[0], c.value[1], c.value[2])));
    const float weight = w.texture ? 1.f : nonNegative(w.value[0]);
    return colour * weight;
}

bool ShadingMaterial::normalMap(NormalLayer layer, float u, float v, Vec3* normal) const
{
    const Texture& map = m_normalMaps[int(layer)];
    if (!map) return false;
    // Texels map from [0, 1] to [-1, 1]; e.g. (0.5, 0.5, 1) becomes (0, 0, 1).
    const Vec3 t = map.lookupRgb(u, v);
    *normal = t * 2.f - Vec3(1.f);
    // *normal is written before this test, so on false it may hold a zero or non-finite vector; a
    // texel near (0.5, 0.5, 0.5) gives a near-zero vector and is rejected.
    return isFinite(*normal) && lengthSquared(*normal) > 1e-8f;
}

const ShadingMaterial* MaterialCache::get(const MaterialPtr& material, TextureCache& textures)
{
    // Shapes without a material share the grey default owned by the cache.
    if (!material) return &m_default;
    auto it = m_entries.find(material.get());
    // Each entry holds a strong reference to its source, so while the entry exists no other
    // material can take its address.
    if (it == m_entries.end() || it->second.source != material) {
        auto shading = std::make_unique<ShadingMaterial>(*material, textures);
        it = m_entries.insert_or_assign(material.get(), Entry{material, std::move(shading)}).first;
    }
    // The pointer stays valid until prune drops this entry or the entry is replaced.
    return it->second.shading.get();
}

void MaterialCache::prune()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // A use count of 1 means only this entry still holds the material; erasing it frees the
        // ShadingMaterial, and pointers that get returned for it become invalid.
        if (it->second.source.use_count() == 1)
            it = m_entries.erase(it);
        else
            ++it;
    }
}

}  // namespace vlrsdk::trace
