// Random numbers and the warps that turn them into directions.
#pragma once

#include <cstdint>

#include "Vec3.h"

namespace vlrsdk::trace {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kInvPi = 1.f / kPi;
inline constexpr float kOneMinusEpsilon = 0x1.fffffep-1f;

// 64-bit finaliser (MurmurHash3 fmix64): decorrelates neighbouring seeds.
inline uint64_t mixBits(uint64_t v)
{
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdull;
    v ^= v >> 33;
    v *= 0xc4ceb9fe1a85ec53ull;
    v ^= v >> 33;
    return v;
}

// PCG32 (O'Neill). Each pixel of each pass seeds its own stream, so samples
// depend only on the pixel and the pass, never on which thread renders.
class Rng {
public:
    Rng(uint64_t sequence, uint64_t seed)
    {
        m_state = 0;
        m_increment = (sequence << 1u) | 1u;
        nextUint();
        m_state += seed;
        nextUint();
    }

    uint32_t nextUint()
    {
        const uint64_t old = m_state;
        m_state = old * 0x5851f42d4c957f2dull + m_increment;
        const uint32_t xorShifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        const uint32_t rot = uint32_t(old >> 59u);
        return (xorShifted >> rot) | (xorShifted << ((~rot + 1u) & 31));
    }

    // Uniform in [0, 1).
    float next() { return std::min(kOneMinusEpsilon, float(nextUint()) * 0x1p-32f); }

private:
    uint64_t m_state;
    uint64_t m_increment;
};

struct Point2 {
    float x = 0.f, y = 0.f;
};

inline Point2 sampleUniformDiskConcentric(float u0, float u1)
{
    const float ox = 2.f * u0 - 1.f, oy = 2.f * u1 - 1.f;
    if (ox == 0.f && oy == 0.f) return {0.f, 0.f};
    float r, theta;
    if (std::fabs(ox) > std::fabs(oy)) {
        r = ox;
        theta = (kPi / 4.f) * (oy / ox);
    } else {
        r = oy;
        theta = kPi / 2.f - (kPi / 4.f) * (ox / oy);
    }
    return {r * std::cos(theta), r * std::sin(theta)};
}

inline Point2 sampleUniformDiskPolar(float u0, float u1)
{
    const float r = std::sqrt(u0);
    const float theta = 2.f * kPi * u1;
    return {r * std::cos(theta), r * std::sin(theta)};
}

inline Vec3 sampleCosineHemisphere(float u0, float u1)
{
    const Point2 d = sampleUniformDiskConcentric(u0, u1);
    const float z = std::sqrt(std::max(0.f, 1.f - d.x * d.x - d.y * d.y));
    return {d.x, d.y, z};
}

inline float cosineHemispherePdf(float cosTheta)
{
    return cosTheta * kInvPi;
}

// Direction inside the cone of half-angle acos(cosMax) around +Z.
inline Vec3 sampleUniformCone(float u0, float u1, float cosMax)
{
    const float cosTheta = (1.f - u0) + u0 * cosMax;
    const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    const float phi = u1 * 2.f * kPi;
    return {std::cos(phi) * sinTheta, std::sin(phi) * sinTheta, cosTheta};
}

inline float uniformConePdf(float cosMax)
{
    return 1.f / (2.f * kPi * (1.f - cosMax));
}

// Barycentrics (b1, b2) uniform over a triangle.
inline Point2 sampleUniformTriangle(float u0, float u1)
{
    const float s = std::sqrt(u0);
    return {1.f - s, u1 * s};
}

inline float powerHeuristic(float pdfA, float pdfB)
{
    const float a = pdfA * pdfA, b = pdfB * pdfB;
    if (a == 0.f) return 0.f;
    if (std::isinf(a)) return 1.f;
    return a / (a + b);
}

}  // namespace vlrsdk::trace
