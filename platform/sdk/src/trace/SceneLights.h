// The lights of one pass: the snapshot's point, spot, directional,
// environment and sky lights and the emissive triangles of the scene.
//
// Next-event estimation lights every point, spot and directional light at
// every shading point: each costs one shadow ray, and picking only one of
// them leaves a bright narrow spot noisy for hundreds of passes wherever a
// weaker but wider light wins the pick. A scene with more than
// kMaxDeltaLightsLitEach of them falls back to one of them per shading
// point, picked in proportion to a rough estimate of its power, so the cost
// stays bounded. Of the other lights (environments, suns, emissive
// triangles) one is picked per shading point by the same kind of estimate;
// only those can also be hit by a bounce, so only their pick enters the
// MIS weights of escaped() and emissivePdf().
//
// Point and spot lights give radiant intensity (W/sr) at their frame's
// origin; spots shine along -Z with full power inside the inner half-angle
// and a smoothstep falloff to zero at the outer one. A directional light's
// power is the irradiance on a surface facing it, arriving along its -Z.
// Environment lights without a usable image give no light.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Distribution1D.h"
#include "EmbreeScene.h"
#include "EnvironmentMap.h"
#include "SkyModel.h"
#include "TraceScene.h"
#include "Vec3.h"

namespace vlrsdk::trace {

struct LightSample {
    Vec3 wi;               // towards the light, unit
    float distance = 0.f;  // infinite for distant lights
    // Where the light is, unless distant: a point of space (normal zero)
    // or of an emitting surface, with its SurfacePoint::offset.
    Vec3 position;
    Vec3 normal;
    float offset = 0.f;
    Vec3 radiance;    // arriving at the shading point (before shadowing)
    float pdf = 0.f;  // solid angle, selection included; 1 for delta lights
    bool delta = false;
    size_t light = 0;  // delta lights: which one
};

// The start of a light path: a ray leaving a point, spot or directional
// light, with the light it carries over the density of choosing it.
struct LightEmission {
    Vec3 origin;
    Vec3 direction;  // unit
    Vec3 weight;
    size_t light = 0;
};

// Environment maps and skies shared between passes and scenes.
class LightCache {
public:
    std::shared_ptr<const EnvironmentMap> environment(const ImagePtr& image);
    std::shared_ptr<const SkyModel> sky(const Vec3& sunLocal, float scale);
    void prune();

private:
    struct EnvironmentEntry {
        ImagePtr image;
        std::shared_ptr<const EnvironmentMap> map;
    };
    std::unordered_map<const Image*, EnvironmentEntry> m_environments;
    struct SkyEntry {
        Vec3 sun;
        float scale;
        std::shared_ptr<const SkyModel> model;
    };
    std::vector<SkyEntry> m_skies;
};

class SceneLights {
public:
    // Rebuilds the emissive triangle table when `emittersChanged`.
    void build(const std::vector<Light>& lights, EmbreeScene& scene, bool emittersChanged, LightCache& cache);

    static constexpr size_t kMaxDeltaLightsLitEach = 8;

    bool empty() const { return m_deltaLights.empty() && m_areaLights.empty(); }
    bool hasAreaLights() const { return !m_areaLights.empty(); }

    // Point, spot and directional lights: deltaSamples() samples per shading
    // point, the i-th from sampleDelta(.., i, ..). `uSelect` picks the light
    // only when picking one (`pickOne`, or picksOneDeltaLight()); the pdf
    // then holds the pick's probability, otherwise it is 1.
    size_t deltaSamples(bool pickOne = false) const
    {
        return pickOne || picksOneDeltaLight() ? std::min<size_t>(1, m_deltaLights.size())
                                               : m_deltaLights.size();
    }
    bool picksOneDeltaLight() const { return m_deltaLights.size() > kMaxDeltaLightsLitEach; }
    bool sampleDelta(const Vec3& p, size_t i, float uSelect, bool pickOne, LightSample* out) const;
    // The probability that sampleDelta() without `pickOne` samples delta
    // light `light`.
    float nextEventPick(size_t light) const
    {
        return picksOneDeltaLight() ? m_deltaSelection.discretePmf(light) : 1.f;
    }

    // Light paths: traced from the point, spot and directional lights
    // towards a sphere around the surfaces that reflect specularly, whose
    // reflections of those lights (caustics) a path from the camera finds
    // only by chance. A point or spot light aims uniformly at the cone of
    // directions the sphere subtends, a directional light at the disc the
    // sphere casts; one light is picked per path by the light it sends
    // there. Without such surfaces (or lights) no light paths are traced.
    bool emitsLightPaths() const { return m_emitsLightPaths; }
    bool sampleEmission(float uSelect, float u0, float u1, LightEmission* out) const;
    // Area density with which a light path from delta light `light` first
    // meets the surface at `point` (unit normal `normal`, either side),
    // the light's pick included; 0 where no light path starts towards it.
    float emissionDensity(size_t light, const Vec3& point, const Vec3& normal) const;
    // How far from the origin (every coordinate) a light path may start: at
    // a point or spot light, or on a directional light's disc, set back
    // behind the scene. Environments, skies and emitting surfaces start no
    // rays of their own (a ray towards them leaves a surface).
    float rayReach() const { return m_rayReach; }

    // One of the other lights, picked by power; pdf includes the pick.
    bool sampleArea(const Vec3& p, float uSelect, float uTriangle, float u0, float u1,
                    LightSample* out) const;

    // Radiance of a ray that leaves the scene, with the MIS weight against
    // light sampling applied unless `bsdfPdf` is 0 (camera rays and
    // specular bounces).
    Vec3 escaped(const Vec3& direction, float bsdfPdf) const;
    // Solid-angle density with which sampleArea() picks the point of an
    // emissive triangle seen from `from`.
    float emissivePdf(const InstanceRecord& record, unsigned primitive, const Vec3& from, const Vec3& point,
                      const Vec3& normal) const;

private:
    enum class Kind { Point, Spot, Directional, Environment, Sun, Emissive };
    struct Entry {
        Kind kind = Kind::Point;
        Vec3 position;
        Vec3 direction;  // emission axis (spot), towards the light (directional, sun)
        Vec3 power;      // intensity, irradiance or sun irradiance
        float cosInner = 1.f, cosOuter = 1.f;
        float cosSun = 1.f;
        Frame frame;  // environment: local <-> world
        std::shared_ptr<const EnvironmentMap> map;
        // Light paths: the cone (cosine of its half-angle, -1 for every
        // direction) around the axis towards the sphere, and its solid
        // angle; or the disc's area for a directional light.
        Vec3 emissionAxis;
        float emissionCos = -1.f;
        float emissionMeasure = 0.f;
    };
    struct EmissiveTriangle {
        Vec3 p0, e1, e2;  // world space
        float area = 0.f;
        const InstanceRecord* record = nullptr;
        unsigned primitive = 0;
    };

    void buildEmissive(EmbreeScene& scene);
    void findSpecularBounds(const EmbreeScene& scene);
    void buildEmission();
    Vec3 emittedIntensity(const Entry& e, const Vec3& direction) const;

    std::vector<Entry> m_deltaLights;  // point, spot, directional
    Distribution1D m_deltaSelection;   // used only when picksOneDeltaLight()
    std::vector<Entry> m_areaLights;   // environment, sun, emissive
    Distribution1D m_areaSelection;
    std::vector<int> m_distantAreaEntries;  // environments and suns, in m_areaLights
    std::vector<EmissiveTriangle> m_emissive;
    Distribution1D m_emissiveDistribution;
    float m_emissivePower = 0.f;
    int m_emissiveEntry = -1;                              // in m_areaLights
    std::vector<std::shared_ptr<const SkyModel>> m_skies;  // keeps the sun entries' models alive

    bool m_hasSpecularBounds = false;  // a sphere around the specular surfaces
    Vec3 m_specularCentre;
    float m_specularRadius = 0.f;
    float m_sceneRadius = 0.f;  // around everything, from m_sceneCentre
    Vec3 m_sceneCentre;
    float m_discSetBack = 0.f;  // how far behind its disc a directional light's path starts
    float m_rayReach = 0.f;
    Distribution1D m_emissionSelection;
    bool m_emitsLightPaths = false;
};

}  // namespace vlrsdk::trace
