// Trowbridge-Reitz (GGX) microfacets with visible-normal sampling, and the
// Fresnel terms the layers use. Directions are in the local shading frame
// (+Z is the normal).
#pragma once

#include "Sampling.h"
#include "Vec3.h"

namespace vlrsdk::trace {

// The angle helpers assume `w` is a unit vector in the shading frame, so its z is cos θ and sin²θ
// = 1 − z²; the max() in sin2Theta absorbs rounding above 1.
inline float cosTheta(const Vec3& w)
{
    return w.z;
}
inline float absCosTheta(const Vec3& w)
{
    return std::fabs(w.z);
}
inline float cos2Theta(const Vec3& w)
{
    return w.z * w.z;
}
inline float sin2Theta(const Vec3& w)
{
    return std::max(0.f, 1.f - cos2Theta(w));
}
inline float tan2Theta(const Vec3& w)
{
    // At grazing (z = 0) this divides by zero and gives infinity or NaN; d() and lambda() test
    // isfinite() and then return 0.
    return sin2Theta(w) / cos2Theta(w);
}
inline bool sameHemisphere(const Vec3& a, const Vec3& b)
{
    return a.z * b.z > 0.f;
}

// Unpolarised Fresnel reflectance of a dielectric interface; `eta` is the
// relative index of the side the normal points away from.
inline float fresnelDielectric(float cosThetaI, float eta)
{
    cosThetaI = std::clamp(cosThetaI, -1.f, 1.f);
    // Arriving from the other side swaps the media, so the relative index inverts: eta 1.5 with
    // cos −0.5 becomes eta ≈ 0.667 with cos 0.5.
    if (cosThetaI < 0.f) {
        eta = 1.f / eta;
        cosThetaI = -cosThetaI;
    }
    const float sin2ThetaI = 1.f - cosThetaI * cosThetaI;
    const float sin2ThetaT = sin2ThetaI / (eta * eta);
    // Total internal reflection: with eta 1/1.5 and cos 0.5, sin²θt = 0.75 × 2.25 ≈ 1.69 ≥ 1, so
    // all light reflects.
    if (sin2ThetaT >= 1.f) return 1.f;
    const float cosThetaT = std::sqrt(std::max(0.f, 1.f - sin2ThetaT));
    const float rParallel = (eta * cosThetaI - cosThetaT) / (eta * cosThetaI + cosThetaT);
    const float rPerpendicular = (cosThetaI - eta * cosThetaT) / (cosThetaI + eta * cosThetaT);
    return 0.5f * (rParallel * rParallel + rPerpendicular * rPerpendicular);
}

inline Vec3 fresnelSchlick(const Vec3& f0, float cosTheta)
{
    // The clamp keeps the result between f0 (at cos 1) and 1 (at cos 0) even for cosines outside
    // [0, 1].
    const float m = std::clamp(1.f - cosTheta, 0.f, 1.f);
    const float m5 = (m * m) * (m * m) * m;
    return f0 + (Vec3(1.f) - f0) * m5;
}

// Refracts `wi` about `n`; false on total internal reflection. `etap`
// receives the relative index actually used.
inline bool refract(const Vec3& wi, Vec3 n, float eta, float* etap, Vec3* wt)
{
    float cosThetaI = dot(n, wi);
    // Both the normal and the index flip so that `n` faces `wi` and the Snell terms stay positive.
    if (cosThetaI < 0.f) {
        eta = 1.f / eta;
        cosThetaI = -cosThetaI;
        n = -n;
    }
    const float sin2ThetaI = std::max(0.f, 1.f - cosThetaI * cosThetaI);
    const float sin2ThetaT = sin2ThetaI / (eta * eta);
    if (sin2ThetaT >= 1.f) return false;
    const float cosThetaT = std::sqrt(1.f - sin2ThetaT);
    *wt = -wi / eta + n * (cosThetaI / eta - cosThetaT);
    // `etap` may be null; `wt` must not be.
    if (etap) *etap = eta;
    return true;
}

class GgxDistribution {
public:
    GgxDistribution() = default;
    GgxDistribution(float alphaX, float alphaY)
        : m_alphaX(std::max(alphaX, 1e-4f)), m_alphaY(std::max(alphaY, 1e-4f))
    {
    }

    static bool isSmooth(float alphaX, float alphaY) { return std::max(alphaX, alphaY) < 1e-3f; }

    float d(const Vec3& wm) const
    {
        const float t2 = tan2Theta(wm);
        if (!std::isfinite(t2)) return 0.f;
        const float c4 = cos2Theta(wm) * cos2Theta(wm);
        if (c4 < 1e-16f) return 0.f;
        const float s2 = sin2Theta(wm);
        float cos2Phi = 1.f, sin2Phi = 0.f;
        // Along the normal the azimuth is undefined; here t2 is 0, so the arbitrary cos²φ = 1
        // leaves e at 0.
        if (s2 > 0.f) {
            cos2Phi = wm.x * wm.x / s2;
            sin2Phi = wm.y * wm.y / s2;
        }
        const float e = t2 * (cos2Phi / (m_alphaX * m_alphaX) + sin2Phi / (m_alphaY * m_alphaY));
        // For wm = +Z, e = 0 and D = 1/(π αx αy); with both alphas at 0.5 that is about 1.27.
        return 1.f / (kPi * m_alphaX * m_alphaY * c4 * (1.f + e) * (1.f + e));
    }

    float lambda(const Vec3& w) const
    {
        const float t2 = tan2Theta(w);
        if (!std::isfinite(t2)) return 0.f;
        const float s2 = sin2Theta(w);
        float cos2Phi = 1.f, sin2Phi = 0.f;
        if (s2 > 0.f) {
            cos2Phi = w.x * w.x / s2;
            sin2Phi = w.y * w.y / s2;
        }
        const float alpha2 = cos2Phi * m_alphaX * m_alphaX + sin2Phi * m_alphaY * m_alphaY;
        // At normal incidence t2 is 0, so lambda is 0 and g1 is 1.
        return (std::sqrt(1.f + alpha2 * t2) - 1.f) * 0.5f;
    }

    float g1(const Vec3& w) const { return 1.f / (1.f + lambda(w)); }
    float g(const Vec3& wo, const Vec3& wi) const { return 1.f / (1.f + lambda(wo) + lambda(wi)); }

    // Density of visible normals seen from `w`.
    float pdf(const Vec3& w, const Vec3& wm) const
    {
        const float c = absCosTheta(w);
        // A grazing `w` has no visible area, so 0 is returned instead of dividing by zero.
        if (c == 0.f) return 0.f;
        return g1(w) / c * d(wm) * absDot(w, wm);
    }

    // Visible normal (Heitz 2018).
    Vec3 sampleWm(const Vec3& w, float u0, float u1) const
    {
        // Stretching by the alphas turns the anisotropic problem into the unit-roughness case; the
        // view is flipped into the upper hemisphere.
        Vec3 wh = normalize(Vec3(m_alphaX * w.x, m_alphaY * w.y, w.z));
        if (wh.z < 0.f) wh = -wh;
        // The cross product vanishes when wh is nearly +Z, so the x axis serves as the tangent
        // there.
        const Vec3 t1 = wh.z < 0.99999f ? normalize(cross(Vec3(0.f, 0.f, 1.f), wh)) : Vec3(1.f, 0.f, 0.f);
        const Vec3 t2 = cross(wh, t1);
        Point2 p = sampleUniformDiskPolar(u0, u1);
        const float h = std::sqrt(1.f - p.x * p.x);
        const float s = (1.f + wh.z) * 0.5f;
        // With s = (1 + wh.z)/2, p.y in [−h, h] maps to [(1 − 2s)h, h]; at normal view (s = 1) the
        // disk is unchanged.
        p.y = (1.f - s) * h + s * p.y;
        const float pz = std::sqrt(std::max(0.f, 1.f - p.x * p.x - p.y * p.y));
        const Vec3 nh = t1 * p.x + t2 * p.y + wh * pz;
        // Unstretching and flooring z at 1e-6 keep the normal strictly above the surface.
        return normalize(Vec3(m_alphaX * nh.x, m_alphaY * nh.y, std::max(1e-6f, nh.z)));
    }

private:
    float m_alphaX = 1e-4f, m_alphaY = 1e-4f;
};

}  // namespace vlrsdk::trace
