/*
 * Builds the light tables for a pass and answers the renderer's sampling queries from them.
 * build() clears and refills the delta and area lists on every call, but rebuilds the emissive
 * triangle table and the sphere around specular surfaces only when emitters changed; both persist
 * otherwise. It then calls buildEmission(), which reads that sphere and the scene bounds, so
 * build() must run before any sampling call. LightCache hands out environment maps keyed by image
 * and up to four skies. The densities returned by escaped(), emissivePdf() and emissionDensity()
 * must match what sampleArea() and sampleEmission() actually draw, selection probabilities
 * included.
 */
#include "SceneLights.h"

#include <cmath>
#include <limits>

#include "RayOffsets.h"
#include "Sampling.h"
#include "Transform.h"

namespace vlrsdk::trace {

namespace {

// Each negative, NaN or infinite component becomes 0, so {2, -1, inf} gives {2, 0, 0}; weights
// built from it stay finite and non-negative.
Vec3 sanitizedPower(const std::array<float, 3>& p)
{
    auto c = [](float v) {
        return v > 0.f && std::isfinite(v) ? v : 0.f;
    };
    return {c(p[0]), c(p[1]), c(p[2])};
}

// Equal or inverted edges (a spot whose inner and outer angles match, so cosInner == cosOuter)
// become a hard step at edge1 instead of a division by zero. Otherwise with edges 0.5 and 0.9, x =
// 0.7 gives t = 0.5 and a result of 0.5.
float smoothStep(float edge0, float edge1, float x)
{
    if (edge1 <= edge0) return x >= edge1 ? 1.f : 0.f;
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

}  // namespace

// Keyed by the raw image address; an entry is rebuilt when the stored pointer differs from
// `image`, so a new image reusing a freed address never gets a stale map. A null image gives null,
// which build() treats as no light.
std::shared_ptr<const EnvironmentMap> LightCache::environment(const ImagePtr& image)
{
    if (!image) return nullptr;
    auto it = m_environments.find(image.get());
    if (it == m_environments.end() || it->second.image != image)
        it = m_environments
                 .insert_or_assign(image.get(), EnvironmentEntry{image, EnvironmentMap::fromImage(*image)})
                 .first;
    return it->second.map;
}

// Matches sun and scale by exact float equality; when four skies are held, the oldest is evicted
// before adding, so the cache never holds more than four.
std::shared_ptr<const SkyModel> LightCache::sky(const Vec3& sun, float scale)
{
    for (const SkyEntry& entry : m_skies)
        if (entry.sun.x == sun.x && entry.sun.y == sun.y && entry.sun.z == sun.z && entry.scale == scale)
            return entry.model;
    if (m_skies.size() >= 4) m_skies.erase(m_skies.begin());
    m_skies.push_back({sun, scale, SkyModel::create(sun, scale)});
    return m_skies.back().model;
}

// Drops environments whose image only this cache still references (use count 1); maps already
// handed out stay alive through their own shared pointers.
void LightCache::prune()
{
    for (auto it = m_environments.begin(); it != m_environments.end();) {
        if (it->second.image.use_count() == 1)
            it = m_environments.erase(it);
        else
            ++it;
    }
}

// Stores every triangle of each emissive active instance in world space and weights it by area
// times the material's luminance estimate, doubled when both sides emit. With area 2, estimate 3
// and double-sided emission the weight is 12, adding 12π to m_emissivePower. The sum is taken in
// double to limit rounding over many triangles.
void SceneLights::buildEmissive(EmbreeScene& scene)
{
    m_emissive.clear();
    std::vector<float> weights;
    for (InstanceRecord* record : scene.activeRecords()) {
        // Reset for every record so that non-emissive ones read -1; emissivePdf() relies on this.
        record->emissiveOffset = -1;
        const ShadingMaterial& shading = *record->shading;
        if (!shading.isEmissive() || record->triangleCount == 0) continue;
        const float radiance =
            shading.emissionLuminanceEstimate() * (shading.emissionDoubleSided() ? 2.f : 1.f);
        // Index of this record's first triangle in m_emissive; triangle t of the record sits at
        // emissiveOffset + t.
        record->emissiveOffset = int64_t(m_emissive.size());
        const float* P = record->mesh->positions.data();
        for (size_t t = 0; t < record->triangleCount; ++t) {
            const uint32_t* tri = record->indices + 3 * t;
            auto vertex = [&](uint32_t i) {
                return transformPoint(record->transform, Vec3(P[3 * i], P[3 * i + 1], P[3 * i + 2]));
            };
            EmissiveTriangle e;
            e.p0 = vertex(tri[0]);
            e.e1 = vertex(tri[1]) - e.p0;
            e.e2 = vertex(tri[2]) - e.p0;
            e.area = 0.5f * length(cross(e.e1, e.e2));
            // A degenerate or overflowing triangle gets area 0, hence weight 0, so it is never
            // picked; sampleArea() also rejects area 0.
            if (!std::isfinite(e.area)) e.area = 0.f;
            e.record = record;
            e.primitive = unsigned(t);
            m_emissive.push_back(e);
            weights.push_back(e.area * radiance);
        }
    }
    m_emissiveDistribution = Distribution1D(weights.data(), weights.size());
    double power = 0.0;
    for (float w : weights) power += w;
    m_emissivePower = float(kPi * power);
}

// World-space box around the eight transformed corners of each specular instance's local bounds.
// With no such instance, lower stays +inf and the bounds are marked absent.
void SceneLights::findSpecularBounds(const EmbreeScene& scene)
{
    Vec3 lower(std::numeric_limits<float>::infinity()), upper(-std::numeric_limits<float>::infinity());
    for (const InstanceRecord* record : scene.activeRecords()) {
        if (!record->shading->reflectsSpecularly() || !record->bvh) continue;
        RTCBounds b;
        rtcGetSceneBounds(record->bvh, &b);
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local(corner & 1 ? b.upper_x : b.lower_x, corner & 2 ? b.upper_y : b.lower_y,
                             corner & 4 ? b.upper_z : b.lower_z);
            const Vec3 p = transformPoint(record->transform, local);
            lower = min(lower, p);
            upper = max(upper, p);
        }
    }
    m_hasSpecularBounds = isFinite(lower) && isFinite(upper) && upper.x >= lower.x;
    m_specularCentre = m_hasSpecularBounds ? (lower + upper) * 0.5f : Vec3(0.f);
    // A little larger: a sampled direction at the rim must still count as inside.
    m_specularRadius = m_hasSpecularBounds ? std::max(length(upper - lower) * 0.5f, 1e-6f) * 1.001f : 0.f;
    // The radius itself can overflow for huge bounds, which also disables light paths.
    m_hasSpecularBounds = m_hasSpecularBounds && std::isfinite(m_specularRadius);
}

// For a spot, `direction` is the way light leaves it; the falloff compares it with the spot's
// axis.
Vec3 SceneLights::emittedIntensity(const Entry& e, const Vec3& direction) const
{
    if (e.kind == Kind::Spot)
        return e.power * smoothStep(e.cosOuter, e.cosInner, dot(direction, e.direction));
    return e.power;
}

// Weights each delta light by luminance times the solid angle of the cone it aims at the specular
// sphere (or the disc's area for a directional light). Without specular bounds the loop does
// nothing, all weights stay 0 and no light paths are traced.
void SceneLights::buildEmission()
{
    std::vector<float> weights(m_deltaLights.size(), 0.f);
    for (size_t i = 0; i < m_deltaLights.size() && m_hasSpecularBounds; ++i) {
        Entry& e = m_deltaLights[i];
        const float r = m_specularRadius;
        if (e.kind == Kind::Directional) {
            e.emissionAxis = -e.direction;
            // Area of the disc the sphere casts across the light's direction.
            e.emissionMeasure = kPi * r * r;
            weights[i] = luminance(e.power) * e.emissionMeasure;
            continue;
        }
        const Vec3 toCentre = m_specularCentre - e.position;
        const float distance = length(toCentre);
        // From outside the sphere the cone's half-angle is asin(r/d): r = 1, d = 2 gives sinMax
        // 0.5, emissionCos 0.866 and a measure of 2π·0.134 ≈ 0.84 sr.
        if (distance > r) {
            e.emissionAxis = toCentre / distance;
            const float sinMax = r / distance;
            e.emissionCos = std::sqrt(std::max(0.f, 1.f - sinMax * sinMax));
        } else {
            e.emissionAxis = Vec3(0.f, 0.f, 1.f);
            e.emissionCos = -1.f;
        }
        e.emissionMeasure = 2.f * kPi * (1.f - e.emissionCos);
        // Spots by their full intensity: a rough estimate is enough to pick.
        weights[i] = luminance(e.power) * e.emissionMeasure;
    }
    m_emissionSelection = Distribution1D(weights.data(), weights.size());
    // A directional light's path starts outside everything, so that its
    // first hit is the first surface: set back from the disc by more than
    // any point of the disc lies from the scene's centre, plus the scene's
    // radius.
    m_discSetBack = m_hasSpecularBounds
                        ? length(m_specularCentre - m_sceneCentre) + m_sceneRadius + 2.f * m_specularRadius
                        : 0.f;
    // Bounds every coordinate of a light path's origin: a point light's own position, or for a
    // directional light |centre| + r + set-back, which no point on the set-back disc exceeds. The
    // rounding offset widens it by the float error of that magnitude.
    float reach = 0.f;
    for (const Entry& e : m_deltaLights) {
        if (e.kind != Kind::Directional)
            reach = std::max(reach, maxAbsComponent(e.position));
        else if (m_hasSpecularBounds)
            reach = std::max(reach, length(m_specularCentre) + m_specularRadius + m_discSetBack);
    }
    m_rayReach = reach + RayOffsets::roundingOffset(reach);
    // True only when some weight is positive and finite; otherwise sampleEmission() refuses every
    // call.
    m_emitsLightPaths = false;
    for (float w : weights) m_emitsLightPaths = m_emitsLightPaths || (w > 0.f && std::isfinite(w));
}

// The weight is power times emissionMeasure over the pick probability, since a direction in the
// cone, or a point on the disc, is drawn with density 1/emissionMeasure. A directional path starts
// on a uniform point of the disc, moved back by m_discSetBack against the axis.
bool SceneLights::sampleEmission(float uSelect, float u0, float u1, LightEmission* out) const
{
    if (!m_emitsLightPaths) return false;
    float pick = 0.f;
    const size_t i = m_emissionSelection.sampleDiscrete(uSelect, &pick);
    // Written as !(pick > 0) so a NaN probability also fails.
    if (i >= m_deltaLights.size() || !(pick > 0.f)) return false;
    const Entry& e = m_deltaLights[i];
    out->light = i;
    if (e.kind == Kind::Directional) {
        const Frame frame = Frame::fromNormal(e.emissionAxis);
        const Point2 d = sampleUniformDiskConcentric(u0, u1);
        const Vec3 onDisc = m_specularCentre + (frame.t * d.x + frame.b * d.y) * m_specularRadius;
        out->origin = onDisc - e.emissionAxis * m_discSetBack;
        out->direction = e.emissionAxis;
        out->weight = e.power * (e.emissionMeasure / pick);
        return !isBlack(out->weight) && isFinite(out->origin);
    }
    const Frame frame = Frame::fromNormal(e.emissionAxis);
    out->origin = e.position;
    out->direction = normalize(frame.toWorld(sampleUniformCone(u0, u1, e.emissionCos)));
    out->weight = emittedIntensity(e, out->direction) * (e.emissionMeasure / pick);
    return !isBlack(out->weight);
}

// Must mirror sampleEmission(): the per-solid-angle (or per-disc-area) density pick/measure is
// turned into a density per area of the receiving surface by |cos| (and 1/dist² for point and spot
// lights). Points outside the cone or the disc's cylinder get 0.
float SceneLights::emissionDensity(size_t light, const Vec3& point, const Vec3& normal) const
{
    if (!m_emitsLightPaths || light >= m_deltaLights.size()) return 0.f;
    const Entry& e = m_deltaLights[light];
    if (!(e.emissionMeasure > 0.f)) return 0.f;
    const float pick = m_emissionSelection.discretePmf(light);
    if (e.kind == Kind::Directional) {
        const Vec3 v = point - m_specularCentre;
        const float along = dot(v, e.emissionAxis);
        // Squared distance from the sphere's axis line, by Pythagoras; beyond the radius no path
        // from the disc passes there.
        if (lengthSquared(v) - along * along > m_specularRadius * m_specularRadius) return 0.f;
        return pick * std::fabs(dot(normal, e.emissionAxis)) / e.emissionMeasure;
    }
    const Vec3 d = point - e.position;
    const float dist2 = lengthSquared(d);
    if (!(dist2 > 0.f)) return 0.f;
    const Vec3 w = d / std::sqrt(dist2);
    if (dot(w, e.emissionAxis) < e.emissionCos) return 0.f;
    return pick * std::fabs(dot(normal, w)) / (e.emissionMeasure * dist2);
}

// Order matters: the emissive table must be current before m_emissivePower is read below, and the
// scene bounds must be set before buildEmission(). A light whose transform has a non-finite
// translation is skipped entirely, whatever its type.
void SceneLights::build(const std::vector<Light>& lights, EmbreeScene& scene, bool emittersChanged,
                        LightCache& cache)
{
    if (emittersChanged) {
        buildEmissive(scene);
        findSpecularBounds(scene);
    }
    m_sceneCentre = scene.boundsCentre();
    m_sceneRadius = scene.boundsRadius();
    m_deltaLights.clear();
    m_areaLights.clear();
    m_distantAreaEntries.clear();
    m_skies.clear();
    m_emissiveEntry = -1;
    std::vector<float> deltaWeights, areaWeights;
    // Area the scene presents to a distant light; the 1e-6 floor keeps it positive for an empty
    // scene. A radius of 2 gives 4π ≈ 12.6, used for directional, environment and sun weights
    // alike.
    const float radius = std::max(scene.boundsRadius(), 1e-6f);
    const float disc = kPi * radius * radius;
    auto addDelta = [&](const Entry& e, float weight) {
        m_deltaLights.push_back(e);
        deltaWeights.push_back(weight);
    };
    auto addDistant = [&](const Entry& e, float weight) {
        m_distantAreaEntries.push_back(int(m_areaLights.size()));
        m_areaLights.push_back(e);
        areaWeights.push_back(weight);
    };

    for (const Light& light : lights) {
        const Frame frame = rotationFrame(light.transform);
        Entry e;
        e.position = matrixTranslation(light.transform);
        if (!isFinite(e.position)) continue;
        e.power = sanitizedPower(light.power);
        switch (light.type) {
        case LightType::Point:
            e.kind = Kind::Point;
            // Intensity radiated over the full sphere of 4π sr.
            addDelta(e, 4.f * kPi * luminance(e.power));
            break;
        case LightType::Spot: {
            e.kind = Kind::Spot;
            e.direction = -frame.n;
            // Angles are clamped to [0, π] with outer ≥ inner; a non-finite inner becomes 0 and a
            // non-finite outer takes the inner value.
            const float inner =
                std::isfinite(light.innerAngle) ? std::clamp(light.innerAngle, 0.f, kPi) : 0.f;
            const float outer =
                std::isfinite(light.outerAngle) ? std::clamp(light.outerAngle, inner, kPi) : inner;
            e.cosInner = std::cos(inner);
            e.cosOuter = std::cos(outer);
            // Solid angle of the cone at the mean of the two cosines: inner 0 and outer π/2 give
            // 2π·(1 − 0.5) = π.
            addDelta(e, 2.f * kPi * (1.f - 0.5f * (e.cosInner + e.cosOuter)) * luminance(e.power));
            break;
        }
        case LightType::Directional:
            e.kind = Kind::Directional;
            e.direction = frame.n;
            addDelta(e, disc * luminance(e.power));
            break;
        case LightType::Environment:
            e.kind = Kind::Environment;
            e.frame = frame;
            e.map = cache.environment(light.image);
            // Drops the light without adding an entry.
            if (!e.map) continue;
            addDistant(e, kPi * e.map->averageLuminance() * disc);
            break;
        case LightType::Sky: {
            Vec3 sun(light.direction[0], light.direction[1], light.direction[2]);
            // A missing or near-zero sun direction falls back to the frame's b axis.
            if (!isFinite(sun) || lengthSquared(sun) < 1e-20f) sun = frame.b;
            const auto sky = cache.sky(normalize(frame.toLocal(sun)), light.scale);
            m_skies.push_back(sky);
            // The sun gets its own entry only when it delivers light; the dome is added either
            // way.
            if (!isBlack(sky->sunIrradiance)) {
                Entry sunEntry;
                sunEntry.kind = Kind::Sun;
                sunEntry.direction = normalize(frame.toWorld(sky->sunDirectionLocal));
                sunEntry.power = sky->sunIrradiance;
                sunEntry.cosSun = sky->sunCosAngle;
                addDistant(sunEntry, disc * luminance(sunEntry.power));
            }
            e.kind = Kind::Environment;
            e.frame = frame;
            e.map = sky->dome;
            addDistant(e, kPi * e.map->averageLuminance() * disc);
            break;
        }
        }
    }
    // All emissive triangles share one area entry; its index is kept for emissivePdf().
    if (m_emissivePower > 0.f) {
        Entry e;
        e.kind = Kind::Emissive;
        m_emissiveEntry = int(m_areaLights.size());
        m_areaLights.push_back(e);
        areaWeights.push_back(m_emissivePower);
    }
    m_deltaSelection = Distribution1D(deltaWeights.data(), deltaWeights.size());
    m_areaSelection = Distribution1D(areaWeights.data(), areaWeights.size());
    buildEmission();
}

// Without picking, `i` is the caller's index and the pdf stays 1; with picking it is replaced by
// the sampled light. A point light of intensity 100 at distance 5 gives radiance 4.
bool SceneLights::sampleDelta(const Vec3& p, size_t i, float uSelect, bool pickOne, LightSample* out) const
{
    float pmf = 1.f;
    if (pickOne || picksOneDeltaLight()) i = m_deltaSelection.sampleDiscrete(uSelect, &pmf);
    if (i >= m_deltaLights.size() || !(pmf > 0.f)) return false;
    const Entry& e = m_deltaLights[i];
    out->pdf = pmf;
    out->delta = true;
    out->light = i;
    if (e.kind == Kind::Directional) {
        out->wi = e.direction;
        out->distance = std::numeric_limits<float>::infinity();
        out->radiance = e.power;
        return !isBlack(out->radiance);
    }
    const Vec3 d = e.position - p;
    const float dist2 = lengthSquared(d);
    // A shading point at the light's position gives no sample.
    if (!(dist2 > 0.f)) return false;
    out->position = e.position;
    out->normal = Vec3(0.f);
    out->offset = 0.f;
    out->distance = std::sqrt(dist2);
    out->wi = d / out->distance;
    out->radiance = e.power / dist2;
    // -wi points from the light to the shading point, the direction the falloff is evaluated
    // along.
    if (e.kind == Kind::Spot) out->radiance *= smoothStep(e.cosOuter, e.cosInner, dot(-out->wi, e.direction));
    return !isBlack(out->radiance);
}

// Picks an area entry by weight, then samples it. For an emissive one a triangle is picked by
// weight and a point uniformly on it; the area density 1/area becomes solid angle via dist²/|cos|.
// Pick 0.5, triangle 0.25, dist² 4, cos 0.5, area 2 give pdf 0.5·0.25·4/1 = 0.5.
bool SceneLights::sampleArea(const Vec3& p, float uSelect, float uTriangle, float u0, float u1,
                             LightSample* out) const
{
    if (m_areaLights.empty()) return false;
    float pmf = 0.f;
    const size_t index = m_areaSelection.sampleDiscrete(uSelect, &pmf);
    if (!(pmf > 0.f) || index >= m_areaLights.size()) return false;
    const Entry& e = m_areaLights[index];
    out->delta = false;
    switch (e.kind) {
    case Kind::Environment: {
        float pdf = 0.f;
        const Vec3 local = e.map->sample(u0, u1, &pdf);
        if (!(pdf > 0.f)) return false;
        out->wi = normalize(e.frame.toWorld(local));
        out->distance = std::numeric_limits<float>::infinity();
        out->radiance = e.map->radiance(local);
        out->pdf = pmf * pdf;
        return !isBlack(out->radiance);
    }
    case Kind::Sun: {
        const Vec3 local = sampleUniformCone(u0, u1, e.cosSun);
        out->wi = normalize(Frame::fromNormal(e.direction).toWorld(local));
        out->distance = std::numeric_limits<float>::infinity();
        // Spreads the sun's irradiance evenly over the cone's solid angle 2π(1 − cosSun).
        out->radiance = e.power / (2.f * kPi * (1.f - e.cosSun));
        out->pdf = pmf * uniformConePdf(e.cosSun);
        return true;
    }
    case Kind::Emissive: {
        float trianglePmf = 0.f;
        const size_t t = m_emissiveDistribution.sampleDiscrete(uTriangle, &trianglePmf);
        if (!(trianglePmf > 0.f) || t >= m_emissive.size()) return false;
        const EmissiveTriangle& tri = m_emissive[t];
        if (!(tri.area > 0.f)) return false;
        const Point2 b = sampleUniformTriangle(u0, u1);
        const SurfacePoint sp = EmbreeScene::surfacePoint(*tri.record, tri.primitive, b.x, b.y);
        const Vec3 d = sp.position - p;
        const float dist2 = lengthSquared(d);
        if (!(dist2 > 0.f)) return false;
        out->position = sp.position;
        out->normal = sp.geometricNormal;
        out->offset = sp.offset;
        out->distance = std::sqrt(dist2);
        out->wi = d / out->distance;
        const float cosLight = -dot(sp.geometricNormal, out->wi);
        const ShadingMaterial& shading = *tri.record->shading;
        // A grazing point never emits; a back face only when the material emits on both sides.
        if (cosLight == 0.f || (cosLight < 0.f && !shading.emissionDoubleSided())) return false;
        out->radiance = shading.emission(sp.u, sp.v) * (1.f - shading.transparency(sp.u, sp.v));
        out->pdf = pmf * trianglePmf * dist2 / (std::fabs(cosLight) * tri.area);
        return !isBlack(out->radiance) && std::isfinite(out->pdf);
    }
    case Kind::Point:
    case Kind::Spot:
    case Kind::Directional: break;  // never in m_areaLights
    }
    return false;
}

// Sums every environment and sun along the direction; the emissive entry is never included. Each
// light pdf is computed exactly as sampleArea() would, pick probability included, so the power
// heuristic pairs correctly with light sampling.
Vec3 SceneLights::escaped(const Vec3& direction, float bsdfPdf) const
{
    Vec3 total(0.f);
    for (int index : m_distantAreaEntries) {
        const Entry& e = m_areaLights[size_t(index)];
        Vec3 radiance;
        float lightPdf = 0.f;
        if (e.kind == Kind::Environment) {
            const Vec3 local = e.frame.toLocal(direction);
            radiance = e.map->radiance(local);
            if (bsdfPdf > 0.f) lightPdf = m_areaSelection.discretePmf(size_t(index)) * e.map->pdf(local);
        } else {
            // Directions outside the sun's cone receive nothing from it.
            if (dot(direction, e.direction) < e.cosSun) continue;
            radiance = e.power / (2.f * kPi * (1.f - e.cosSun));
            if (bsdfPdf > 0.f)
                lightPdf = m_areaSelection.discretePmf(size_t(index)) * uniformConePdf(e.cosSun);
        }
        total += bsdfPdf > 0.f ? radiance * powerHeuristic(bsdfPdf, lightPdf) : radiance;
    }
    return total;
}

// Mirrors sampleArea()'s emissive pdf for a point reached by a bounce, using |cos| so either side
// counts; 0 when there is no emissive entry or the record emits nothing.
float SceneLights::emissivePdf(const InstanceRecord& record, unsigned primitive, const Vec3& from,
                               const Vec3& point, const Vec3& normal) const
{
    if (record.emissiveOffset < 0 || m_emissiveEntry < 0) return 0.f;
    const size_t t = size_t(record.emissiveOffset) + primitive;
    if (t >= m_emissive.size()) return 0.f;
    const EmissiveTriangle& tri = m_emissive[t];
    // The stored triangle must belong to this record, as the offset may point elsewhere when the
    // table has not been rebuilt.
    if (tri.record != &record || !(tri.area > 0.f)) return 0.f;
    const Vec3 d = point - from;
    const float dist2 = lengthSquared(d);
    const float cosLight = std::fabs(dot(normal, d)) / std::sqrt(dist2);
    if (!(cosLight > 0.f)) return 0.f;
    return m_areaSelection.discretePmf(size_t(m_emissiveEntry)) * m_emissiveDistribution.discretePmf(t) *
           dist2 / (cosLight * tri.area);
}

}  // namespace vlrsdk::trace
