// The layered BSDF's sampling agrees with its evaluation: the mean sample
// weight equals the integral of f |cos| over the sphere, and the density
// sample() reports is the one evaluate() reports for the same direction.
#include <gtest/gtest.h>

#include "platform/sdk/src/trace/Bsdf.h"

namespace {

using namespace vlrsdk::trace;

struct Case {
    const char* name;
    SurfaceParameters params;
    bool front = true;
};

std::vector<Case> cases()
{
    std::vector<Case> out;
    SurfaceParameters p;
    p.diffuseRoughness = 0.8f;
    out.push_back({"oren-nayar", p});
    p = {};
    p.diffuseWeight = 0.f;
    p.reflectionWeight = 1.f;
    p.reflectionRoughness = 0.5f;
    p.reflectionAnisotropy = 0.7f;
    p.reflectionRotation = 0.2f;
    p.reflectionMetalness = true;
    p.reflectionIorOrMetalness = 1.f;
    p.diffuseColor = Vec3(0.9f, 0.6f, 0.3f);
    out.push_back({"anisotropic metal", p});
    p = {};
    p.reflectionWeight = 1.f;
    p.reflectionRoughness = 0.3f;
    p.coatingWeight = 1.f;
    p.coatingRoughness = 0.4f;
    p.sheenWeight = 0.5f;
    p.sheenColor = Vec3(1.f);
    out.push_back({"coated plastic with sheen", p});
    p = {};
    p.refractionWeight = 1.f;
    p.refractionRoughness = 0.5f;
    out.push_back({"rough glass, outside", p, true});
    out.push_back({"rough glass, inside", p, false});
    return out;
}

TEST(TraceBsdf, SamplingAgreesWithEvaluation)
{
    const Vec3 ng(0.f, 0.f, 1.f);
    const Vec3 wo = normalize(Vec3(0.4f, -0.3f, 0.8f));
    Frame frames[int(NormalLayer::Count)];
    for (Frame& f : frames) f = Frame::fromNormalTangent(ng, Vec3(1.f, 0.f, 0.f));
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const Bsdf bsdf(c.params, wo, ng, c.front, frames);
        Rng rng(7, 11);
        const int n = 400000;
        // Integral of f |cos| by uniform sphere sampling...
        double integral = 0.0;
        for (int i = 0; i < n; ++i) {
            const float z = 1.f - 2.f * rng.next(), phi = 2.f * kPi * rng.next();
            const float r = std::sqrt(std::max(0.f, 1.f - z * z));
            float pdf = 0.f;
            integral += average(bsdf.evaluate({r * std::cos(phi), r * std::sin(phi), z}, &pdf)) * 4.0 * kPi;
        }
        integral /= n;
        // ...against the mean weight of importance sampling.
        double sampled = 0.0;
        int pdfMismatches = 0;
        for (int i = 0; i < n; ++i) {
            BsdfSample bs;
            if (!bsdf.sample(rng.next(), rng.next(), rng.next(), rng.next(), &bs)) continue;
            sampled += average(bs.weight);
            float pdf = 0.f;
            bsdf.evaluate(bs.wi, &pdf);
            if (std::fabs(pdf - bs.pdf) > 1e-3f * std::max(1.f, pdf)) ++pdfMismatches;
        }
        sampled /= n;
        EXPECT_NEAR(sampled, integral, 0.02 * integral + 1e-3);
        // Radiance leaving a denser medium grows by eta^2; elsewhere f is energy conserving.
        if (c.front) {
            EXPECT_LE(integral, 1.0 + 0.01);
        }
        EXPECT_EQ(pdfMismatches, 0);
    }
}

TEST(TraceBsdf, SmoothDielectricSplitsEnergyByFresnel)
{
    SurfaceParameters p;
    p.refractionWeight = 1.f;
    const Vec3 ng(0.f, 0.f, 1.f);
    Frame frames[int(NormalLayer::Count)];
    const Vec3 wo = normalize(Vec3(0.5f, 0.f, 0.5f));
    const Bsdf bsdf(p, wo, ng, true, frames);
    ASSERT_FALSE(bsdf.hasNonDelta());
    const float fresnel = fresnelDielectric(wo.z, 1.5f);
    // Reflected share keeps its radiance; refracted radiance is compressed
    // by 1/eta^2, so importance (not radiance) sums to one.
    Rng rng(3, 5);
    double reflected = 0.0, transmitted = 0.0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        BsdfSample bs;
        ASSERT_TRUE(bsdf.sample(rng.next(), rng.next(), rng.next(), rng.next(), &bs));
        (bs.transmission ? transmitted : reflected) += bs.weight.x;
    }
    EXPECT_NEAR(reflected / n, fresnel, 0.01);
    EXPECT_NEAR(transmitted / n * 1.5 * 1.5, 1.0 - fresnel, 0.01);
}

}  // namespace
