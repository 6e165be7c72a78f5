/*
 * Builds the layered BSDF of one shading point in its constructor. Each layer's scale is the
 * energy left by the layers above it (`below`), and each lobe gets a selection probability from
 * its estimated albedo at the viewing angle; these are then normalised to sum to one. evaluate
 * sums the non-delta lobes' f cos and mixes their densities by those probabilities. sample picks a
 * lobe with uLobe and finishes delta lobes at once; otherwise it draws a direction from that lobe
 * and calls evaluate, so the weight uses the combined density of all non-delta lobes. Lobes work
 * in their own layer frames, while the geometric normal decides which side is reflection.
 */
#include "Bsdf.h"

namespace vlrsdk::trace {

namespace {

void roughnessToAlpha(float roughness, float anisotropy, float* ax, float* ay)
{
    const float alpha = roughness * roughness;
    const float aspect = std::sqrt(1.f - 0.9f * std::fabs(anisotropy));
    *ax = alpha / aspect;
    *ay = alpha * aspect;
    if (anisotropy < 0.f) std::swap(*ax, *ay);
}

// Mirror reflection about the local z axis, which is the frame's normal.
Vec3 reflectLocal(const Vec3& wo)
{
    return {-wo.x, -wo.y, wo.z};
}

}  // namespace

Bsdf::Bsdf(const SurfaceParameters& s, const Vec3& wo, const Vec3& ng, bool front, const Frame* frames)
    : m_wo(wo), m_ng(ng)
{
    m_diffuseFrame = frames[int(NormalLayer::Diffuse)];
    m_reflectionFrame = frames[int(NormalLayer::Reflection)];
    m_refractionFrame = frames[int(NormalLayer::Refraction)];
    m_coatFrame = frames[int(NormalLayer::Coating)];
    // Used only to decide whether diffuse gets any selection probability.
    const float cosO = std::max(0.f, dot(wo, m_diffuseFrame.n));

    // Coating.
    Vec3 below(1.f);
    // `below` is the energy reaching the layers not yet built. The coating lowers it by its
    // Fresnel reflection at the viewing angle and tints it by its transmission colour.
    if (s.coatingWeight > 0.f) {
        const float alpha = s.coatingRoughness * s.coatingRoughness;
        m_coatSmooth = GgxDistribution::isSmooth(alpha, alpha);
        m_coatDistribution = GgxDistribution(alpha, alpha);
        m_coatEta = s.coatingIor;
        m_coatScale = s.coatingColor * s.coatingWeight;
        const float fresnel = fresnelDielectric(std::max(0.f, dot(wo, m_coatFrame.n)), m_coatEta);
        m_probability[Coat] = average(m_coatScale) * fresnel;
        // Example: weight 0.5, transmission colour 0 and Fresnel 0.04 give below = 0.5 × 0.98 =
        // 0.49.
        below =
            lerp(s.coatingWeight, Vec3(1.f), s.coatingTransmissionColor) * (1.f - s.coatingWeight * fresnel);
    }

    // Specular reflection.
    if (s.reflectionWeight > 0.f) {
        float ax, ay;
        roughnessToAlpha(s.reflectionRoughness, s.reflectionAnisotropy, &ax, &ay);
        m_reflectionSmooth = GgxDistribution::isSmooth(ax, ay);
        m_reflectionDistribution = GgxDistribution(ax, ay);
        // Turns the tangent about the normal by a fraction of a full turn (0.25 is 90°), and b = n
        // × t keeps the frame orthonormal. Smooth lobes skip this because a mirror direction does
        // not depend on the tangent.
        if (s.reflectionRotation != 0.f && !m_reflectionSmooth) {
            const float angle = 2.f * kPi * s.reflectionRotation;
            const float c = std::cos(angle), sn = std::sin(angle);
            Frame& f = m_reflectionFrame;
            const Vec3 t = f.t * c + f.b * sn;
            f.b = cross(f.n, t);
            f.t = t;
        }
        // With the metalness flag set, the shared parameter is metalness and the dielectric IOR is
        // fixed at 1.5; otherwise it is the IOR and metalness is 0. The diffuse colour serves as
        // the metal's reflectance at normal incidence.
        m_metalness = s.reflectionMetalness ? s.reflectionIorOrMetalness : 0.f;
        m_reflectionEta = s.reflectionMetalness ? 1.5f : s.reflectionIorOrMetalness;
        m_metalF0 = s.diffuseColor;
        m_reflectionScale = below * s.reflectionColor * s.reflectionWeight;
        const float cosR = std::max(0.f, dot(wo, m_reflectionFrame.n));
        m_probability[Reflection] = average(m_reflectionScale * reflectionFresnel(cosR));
        const float dielectric = fresnelDielectric(cosR, m_reflectionEta);
        // The metal part passes nothing down. Example: weight 1, metalness 0.5 and dielectric
        // Fresnel 0.04 give below *= 1 − (0.5 × 0.04 + 0.5) = 0.48.
        below *= 1.f - s.reflectionWeight * ((1.f - m_metalness) * dielectric + m_metalness);
    }

    // Refraction.
    if (s.refractionWeight > 0.f) {
        m_thin = s.refractionThin;
        const float alpha = s.refractionRoughness * s.refractionRoughness;
        // An IOR of 1 bends nothing, so the lobe is treated as a delta lobe whatever its
        // roughness.
        m_refractionSmooth = GgxDistribution::isSmooth(alpha, alpha) || s.refractionIor == 1.f;
        m_refractionDistribution = GgxDistribution(alpha, alpha);
        // A viewer behind a thick surface sees the inverse ratio (IOR 1.5 becomes about 0.667);
        // thin sheets use the IOR from both sides.
        m_refractionEta = (front || m_thin) ? s.refractionIor : 1.f / s.refractionIor;
        m_refractionReflectScale = below * s.refractionWeight;
        m_refractionTransmitScale = m_refractionReflectScale * s.refractionColor;
        const float fresnel = fresnelDielectric(std::max(0.f, dot(wo, m_refractionFrame.n)), m_refractionEta);
        // Thin sheets split into a reflection lobe and a straight delta transmission lobe, each
        // weighted by its own share of Fresnel. Thick surfaces put both into the Refraction lobe,
        // and sample() then chooses between them with uChoice.
        if (m_thin) {
            m_probability[Refraction] = average(m_refractionReflectScale) * fresnel;
            m_probability[ThinTransmission] = average(m_refractionTransmitScale) * (1.f - fresnel);
        } else {
            m_probability[Refraction] =
                average(m_refractionReflectScale * fresnel + m_refractionTransmitScale * (1.f - fresnel));
        }
        // Diffuse receives what the refraction weight leaves, without any Fresnel reduction.
        below *= 1.f - s.refractionWeight;
    }

    // Diffuse with sheen.
    m_diffuseScale = below * s.diffuseColor * s.diffuseWeight;
    if (s.sheenWeight > 0.f) {
        m_sheenWeight = s.sheenWeight;
        // A tint of 0 gives the sheen colour and a tint of 1 gives the diffuse colour.
        m_sheenScale = below * lerp(s.sheenTint, s.sheenColor, s.diffuseColor) * s.sheenWeight;
    }
    if (s.diffuseRoughness > 0.f) {
        const float sigma2 = s.diffuseRoughness * s.diffuseRoughness;
        // Oren–Nayar terms from sigma squared. Roughness 1 gives A = 1 − 1/2.66 ≈ 0.624 and B =
        // 0.45/1.09 ≈ 0.413; roughness 0 keeps A = 1 and B = 0, which is Lambert.
        m_orenNayarA = 1.f - sigma2 / (2.f * (sigma2 + 0.33f));
        m_orenNayarB = 0.45f * sigma2 / (sigma2 + 0.09f);
    }
    // A viewer below the diffuse frame's normal gives diffuse no chance of being picked.
    m_probability[Diffuse] = cosO > 0.f ? average(m_diffuseScale) + average(m_sheenScale) : 0.f;

    // Thin transmission is always a delta lobe; diffuse never is.
    m_delta[Coat] = m_coatSmooth;
    m_delta[Reflection] = m_reflectionSmooth;
    m_delta[Refraction] = m_refractionSmooth;
    m_delta[ThinTransmission] = true;
    m_delta[Diffuse] = false;

    for (int i = 0; i < LobeCount; ++i) {
        // The negated test also turns NaN into 0, so NaN never enters the sum; m_lobeCount counts
        // positive lobes for picksLobe.
        if (!(m_probability[i] > 0.f)) m_probability[i] = 0.f;
        m_probabilitySum += m_probability[i];
        m_lobeCount += m_probability[i] > 0.f;
    }
    if (m_probabilitySum > 0.f) {
        // Example: raw coat 0.04 and diffuse 0.36 become 0.1 and 0.9. The non-delta share is how
        // often sample() ends up weighing its result through evaluate.
        for (float& p : m_probability) p /= m_probabilitySum;
        for (int i = 0; i < LobeCount; ++i)
            if (!m_delta[i]) m_nonDeltaProbability += m_probability[i];
    }
}

Vec3 Bsdf::reflectionFresnel(float cosTheta) const
{
    // Metalness blends dielectric Fresnel with Schlick on the diffuse-colour F0; at 0 or 1 the
    // unused term is skipped.
    if (m_metalness >= 1.f) return fresnelSchlick(m_metalF0, cosTheta);
    const Vec3 dielectric(fresnelDielectric(cosTheta, m_reflectionEta));
    if (m_metalness <= 0.f) return dielectric;
    return dielectric * (1.f - m_metalness) + fresnelSchlick(m_metalF0, cosTheta) * m_metalness;
}

// Returns one lobe's f cos towards wi and that lobe's own solid-angle pdf. reflectSide comes from
// the geometric normal, while the z tests use the lobe's frame, and both must agree for a nonzero
// result.
Vec3 Bsdf::evaluateLobe(int lobe, const Vec3& wiWorld, bool reflectSide, float* pdf) const
{
    *pdf = 0.f;
    switch (lobe) {
    case Coat:
    case Reflection: {
        if (!reflectSide) return Vec3(0.f);
        const Frame& frame = lobe == Coat ? m_coatFrame : m_reflectionFrame;
        const GgxDistribution& dist = lobe == Coat ? m_coatDistribution : m_reflectionDistribution;
        const Vec3 wo = frame.toLocal(m_wo), wi = frame.toLocal(wiWorld);
        if (wo.z <= 0.f || wi.z <= 0.f) return Vec3(0.f);
        Vec3 wm = wo + wi;
        // wi equal to −wo has no half vector.
        if (lengthSquared(wm) == 0.f) return Vec3(0.f);
        wm = normalize(wm);
        const float cosOm = dot(wo, wm);
        const Vec3 fresnel =
            lobe == Coat ? Vec3(fresnelDielectric(cosOm, m_coatEta)) : reflectionFresnel(cosOm);
        const Vec3 scale = lobe == Coat ? m_coatScale : m_reflectionScale;
        *pdf = dist.pdf(wo, wm) / (4.f * cosOm);
        return scale * fresnel * (dist.d(wm) * dist.g(wo, wi) / (4.f * wo.z));
    }
    case Refraction: {
        const Frame& frame = m_refractionFrame;
        const GgxDistribution& dist = m_refractionDistribution;
        const Vec3 wo = frame.toLocal(m_wo), wi = frame.toLocal(wiWorld);
        if (wo.z <= 0.f || wi.z == 0.f) return Vec3(0.f);
        const bool reflect = wi.z > 0.f;
        if (reflect != reflectSide) return Vec3(0.f);
        if (m_thin && !reflect) return Vec3(0.f);
        const float eta = m_refractionEta;
        const float etap = reflect ? 1.f : eta;
        // Generalised half vector: wo + wi for reflection and wo + eta·wi for transmission, turned
        // to the upper hemisphere.
        Vec3 wm = wi * etap + wo;
        if (lengthSquared(wm) == 0.f) return Vec3(0.f);
        wm = faceForward(normalize(wm), Vec3(0.f, 0.f, 1.f));
        // Microfacets seen from behind contribute nothing.
        if (dot(wm, wi) * wi.z < 0.f || dot(wm, wo) * wo.z < 0.f) return Vec3(0.f);
        const float fresnel = fresnelDielectric(dot(wo, wm), eta);
        if (reflect) {
            // Thin sheets reach this reflection through a lobe probability that already includes
            // Fresnel; thick ones choose reflection with probability Fresnel.
            const float choose = m_thin ? 1.f : fresnel;
            *pdf = dist.pdf(wo, wm) / (4.f * absDot(wo, wm)) * choose;
            return m_refractionReflectScale * (dist.d(wm) * dist.g(wo, wi) * fresnel / (4.f * wo.z));
        }
        // The refraction Jacobian's denominator, (wi·wm + wo·wm/etap)².
        const float denom = (dot(wi, wm) + dot(wo, wm) / etap) * (dot(wi, wm) + dot(wo, wm) / etap);
        if (denom == 0.f) return Vec3(0.f);
        const float dwmdwi = absDot(wi, wm) / denom;
        *pdf = dist.pdf(wo, wm) * dwmdwi * (1.f - fresnel);
        // Radiance is compressed by etap^2 when it enters a denser medium.
        const float ft = dist.d(wm) * (1.f - fresnel) * dist.g(wo, wi) *
                         std::fabs(dot(wi, wm) * dot(wo, wm) / (wo.z * denom)) / (etap * etap);
        return m_refractionTransmitScale * ft;
    }
    case Diffuse: {
        if (!reflectSide) return Vec3(0.f);
        const Vec3 wo = m_diffuseFrame.toLocal(m_wo), wi = m_diffuseFrame.toLocal(wiWorld);
        if (wo.z <= 0.f || wi.z <= 0.f) return Vec3(0.f);
        *pdf = cosineHemispherePdf(wi.z);
        // The B term applies only when both directions are off the normal (sin above 1e-4), where
        // the azimuth cosine is defined.
        float orenNayar = m_orenNayarA;
        if (m_orenNayarB > 0.f) {
            const float sinI = std::sqrt(sin2Theta(wi)), sinO = std::sqrt(sin2Theta(wo));
            if (sinI > 1e-4f && sinO > 1e-4f) {
                const float cosPhi = (wi.x * wo.x + wi.y * wo.y) / (sinI * sinO);
                const float sinAlpha = wi.z > wo.z ? sinO : sinI;
                const float tanBeta = wi.z > wo.z ? sinI / wi.z : sinO / wo.z;
                orenNayar += m_orenNayarB * std::max(0.f, cosPhi) * sinAlpha * tanBeta;
            }
        }
        Vec3 f = m_diffuseScale * orenNayar;
        if (m_sheenWeight > 0.f) {
            const Vec3 h = wo + wi;
            const float cosD = lengthSquared(h) > 0.f ? std::clamp(dot(wi, normalize(h)), 0.f, 1.f) : 0.f;
            const float m = 1.f - cosD;
            const float sheen = (m * m) * (m * m) * m;
            // (1 − cos)^5 at the half angle; sheen replaces part of the diffuse in proportion to
            // its weight.
            f = f * (1.f - m_sheenWeight * sheen) + m_sheenScale * sheen;
        }
        // wi.z is the cosine factor, and 1/π normalises the Lambert term.
        return f * (kInvPi * wi.z);
    }
    default: return Vec3(0.f);
    }
}

Vec3 Bsdf::evaluate(const Vec3& wi, float* pdf) const
{
    *pdf = 0.f;
    // When every scattering lobe is delta, no given direction can be hit.
    if (m_nonDeltaProbability <= 0.f) return Vec3(0.f);
    const float side = dot(wi, m_ng);
    // A direction lying in the geometric plane is on neither side.
    if (side == 0.f) return Vec3(0.f);
    const bool reflectSide = side > 0.f;
    Vec3 total(0.f);
    for (int lobe = 0; lobe < LobeCount; ++lobe) {
        // Delta lobes are left out because their density is a Dirac spike that only sample()
        // produces.
        if (m_delta[lobe] || m_probability[lobe] <= 0.f) continue;
        float lobePdf = 0.f;
        total += evaluateLobe(lobe, wi, reflectSide, &lobePdf);
        *pdf += m_probability[lobe] * lobePdf;
    }
    return total;
}

// Picks the lobe by cumulative probability. Example: {0.1, 0.3, 0, 0, 0.6} with uLobe 0.5 passes
// 0.1 and 0.4 and ends at Diffuse; uLobe 0.05 picks Coat.
bool Bsdf::sample(float uLobe, float uChoice, float u0, float u1, BsdfSample* out) const
{
    if (m_probabilitySum <= 0.f) return false;
    int lobe = 0;
    float cumulative = 0.f;
    for (; lobe < LobeCount - 1; ++lobe) {
        cumulative += m_probability[lobe];
        if (uLobe < cumulative && m_probability[lobe] > 0.f) break;
    }
    while (lobe > 0 && m_probability[lobe] <= 0.f) --lobe;  // rounding at the top end
    const float p = m_probability[lobe];
    if (p <= 0.f) return false;

    Vec3 wiLocal;
    const Frame* frame = &m_diffuseFrame;
    switch (lobe) {
    case Coat:
    case Reflection: {
        frame = lobe == Coat ? &m_coatFrame : &m_reflectionFrame;
        const Vec3 wo = frame->toLocal(m_wo);
        if (wo.z <= 0.f) return false;
        // Smooth reflection: the mirror direction, weighted by scale × Fresnel over the lobe
        // probability. It fails unless it lands on the reflecting side of ng.
        if (m_delta[lobe]) {
            const Vec3 scale = lobe == Coat ? m_coatScale * fresnelDielectric(wo.z, m_coatEta)
                                            : m_reflectionScale * reflectionFresnel(wo.z);
            out->wi = frame->toWorld(reflectLocal(wo));
            out->weight = scale / p;
            out->delta = true;
            out->transmission = false;
            out->pdf = p;
            return dot(out->wi, m_ng) > 0.f;
        }
        const GgxDistribution& dist = lobe == Coat ? m_coatDistribution : m_reflectionDistribution;
        const Vec3 wm = dist.sampleWm(wo, u0, u1);
        wiLocal = reflect(wo, wm);
        if (wiLocal.z <= 0.f) return false;
        break;
    }
    case Refraction: {
        frame = &m_refractionFrame;
        const Vec3 wo = frame->toLocal(m_wo);
        if (wo.z <= 0.f) return false;
        const float eta = m_refractionEta;
        if (m_delta[lobe]) {
            const float fresnel = fresnelDielectric(wo.z, eta);
            Vec3 wt;
            float etap = 1.f;
            // Reflection is also used when refract() fails, as in total internal reflection.
            if (m_thin || uChoice < fresnel || !refract(wo, Vec3(0.f, 0.f, 1.f), eta, &etap, &wt)) {
                // The lobe's probability already carries the Fresnel
                // factor for thin sheets; thick ones pick by it here.
                out->wi = frame->toWorld(reflectLocal(wo));
                out->weight = m_refractionReflectScale * (m_thin ? fresnel : 1.f) / p;
                out->transmission = false;
            } else {
                out->wi = frame->toWorld(wt);
                // Divides by etap², matching the compression of radiance in evaluateLobe.
                out->weight = m_refractionTransmitScale / (p * etap * etap);
                out->transmission = true;
            }
            out->delta = true;
            out->pdf = p;
            const float side = dot(out->wi, m_ng);
            // A delta sample is valid only on the side of the geometric normal that matches its
            // kind.
            return out->transmission ? side < 0.f : side > 0.f;
        }
        const Vec3 wm = m_refractionDistribution.sampleWm(wo, u0, u1);
        const float fresnel = fresnelDielectric(dot(wo, wm), eta);
        // Rough case: reflect with probability Fresnel (always for thin sheets), otherwise
        // refract; evaluate then weighs the chosen direction.
        if (m_thin || uChoice < fresnel) {
            wiLocal = reflect(wo, wm);
            if (wiLocal.z <= 0.f) return false;
        } else {
            float etap = 1.f;
            if (!refract(wo, wm, eta, &etap, &wiLocal) || wiLocal.z >= 0.f) return false;
        }
        break;
    }
    // Passes straight through with wi = −wo and no bending.
    case ThinTransmission: {
        const float fresnel =
            fresnelDielectric(std::max(0.f, dot(m_wo, m_refractionFrame.n)), m_refractionEta);
        out->wi = -m_wo;
        out->weight = m_refractionTransmitScale * (1.f - fresnel) / p;
        out->delta = true;
        out->transmission = true;
        out->pdf = p;
        return true;
    }
    default: {
        // Diffuse is the lobe left over here.
        if (m_diffuseFrame.toLocal(m_wo).z <= 0.f) return false;
        wiLocal = sampleCosineHemisphere(u0, u1);
        if (wiLocal.z <= 0.f) return false;
        break;
    }
    }

    const Vec3 wi = frame->toWorld(wiLocal);
    float pdf = 0.f;
    // Weighs by the combined pdf of all non-delta lobes, not the chosen lobe's alone, so the
    // weight does not depend on which lobe produced wi.
    const Vec3 f = evaluate(wi, &pdf);
    if (!(pdf > 0.f) || isBlack(f)) return false;
    out->wi = wi;
    out->weight = f / pdf;
    out->pdf = pdf;
    out->delta = false;
    out->transmission = dot(wi, m_ng) < 0.f;
    // A non-finite weight makes the sample fail.
    return isFinite(out->weight);
}

}  // namespace vlrsdk::trace
