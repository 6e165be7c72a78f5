// The uber material's layered BSDF at one surface point. From the top:
// a clear coating, the specular reflection layer, then the base, split
// between refraction (a rough dielectric, or a thin sheet that passes light
// straight through) and diffuse with sheen. Each layer passes down what it
// does not reflect (1 - weight x Fresnel at the viewing angle), so no
// combination of parameters in [0, 1] creates energy. Sampling picks one
// layer by its estimated albedo and weighs the result with the density of
// all non-delta layers together.
#pragma once

#include "Microfacet.h"
#include "ShadingMaterial.h"
#include "Vec3.h"

namespace vlrsdk::trace {

struct BsdfSample {
    Vec3 wi;          // world space, unit
    Vec3 weight;      // f |cos| / pdf
    float pdf = 0.f;  // solid-angle density; meaningless for delta samples
    bool delta = false;
    bool transmission = false;
};

class Bsdf {
public:
    // `wo` points to the viewer; `ng` is the geometric normal turned to
    // `wo`; `front` tells whether the viewer is on the side the surface faces
    // (it picks the relative index of refraction). `frames` are the shading
    // frames of the four layers (NormalLayer order), each turned to `wo`.
    Bsdf(const SurfaceParameters& s, const Vec3& wo, const Vec3& ng, bool front, const Frame* frames);

    bool scatters() const { return m_probabilitySum > 0.f; }
    // True when light sampling can help (some layer is not a perfect mirror).
    bool hasNonDelta() const { return m_nonDeltaProbability > 0.f; }
    // True when sample() chooses between lobes (its uLobe matters).
    bool picksLobe() const { return m_lobeCount > 1; }

    // f |cos| towards `wi` and the density with which sample() picks it.
    Vec3 evaluate(const Vec3& wi, float* pdf) const;
    bool sample(float uLobe, float uChoice, float u0, float u1, BsdfSample* out) const;

private:
    enum Lobe { Coat, Reflection, Refraction, ThinTransmission, Diffuse, LobeCount };

    Vec3 reflectionFresnel(float cosTheta) const;
    Vec3 evaluateLobe(int lobe, const Vec3& wi, bool reflectSide, float* pdf) const;

    Vec3 m_wo;
    Vec3 m_ng;

    Frame m_coatFrame, m_reflectionFrame, m_refractionFrame, m_diffuseFrame;
    GgxDistribution m_coatDistribution, m_reflectionDistribution, m_refractionDistribution;
    bool m_coatSmooth = true, m_reflectionSmooth = true, m_refractionSmooth = true;

    Vec3 m_coatScale{0.f};
    float m_coatEta = 1.5f;

    Vec3 m_reflectionScale{0.f};
    float m_reflectionEta = 1.5f;
    float m_metalness = 0.f;
    Vec3 m_metalF0{0.f};

    Vec3 m_refractionReflectScale{0.f};
    Vec3 m_refractionTransmitScale{0.f};
    float m_refractionEta = 1.5f;  // relative index seen from the viewer's side
    bool m_thin = false;

    Vec3 m_diffuseScale{0.f};
    Vec3 m_sheenScale{0.f};
    float m_sheenWeight = 0.f;
    float m_orenNayarA = 1.f, m_orenNayarB = 0.f;

    float m_probability[LobeCount] = {};
    bool m_delta[LobeCount] = {};
    float m_probabilitySum = 0.f;
    float m_nonDeltaProbability = 0.f;
    int m_lobeCount = 0;  // lobes with a positive probability
};

}  // namespace vlrsdk::trace
