// The random numbers of one pixel in one pass, by dimension.
//
// Low discrepancy: pass N of a pixel takes point N of a two-dimensional
// Sobol sequence for each pair of dimensions, Owen-scrambled and shuffled
// with hashes of the pixel and the pair (Burley, "Practical Hash-based Owen
// Scrambling", 2020). Scrambling keeps every value uniform in [0, 1), so the
// image converges to the same result as with independent numbers, while
// the points of the passes so far cover each pair's square evenly: the
// noise of pixel jitter, light sampling and the first bounces falls faster
// than with independent numbers. Pass N+1 adds a point to the N before it.
//
// Values depend on the pixel, the pass, the seed and the dimension only,
// so the image does not depend on thread scheduling. Independent: each
// value drawn from the pixel's own PCG stream instead (the tracer's former
// sampling, kept to measure against).
#pragma once

#include <cstdint>

#include "Sampling.h"
#include "TraceScene.h"

namespace vlrsdk::trace {

class PixelSampler {
public:
    PixelSampler(SampleSequence sequence, uint64_t pixel, uint32_t pass, uint32_t seed)
        : m_reversedPass(reverseBits(pass)),
          m_pixelHash(mixBits(pixel ^ (uint64_t(seed) << 40) ^ 0x6a09e667f3bcc909ull)),
          m_lowDiscrepancy(sequence == SampleSequence::LowDiscrepancy),
          m_rng(pixel,
                mixBits(uint64_t(pass) + (uint64_t(seed) << 32) + 0x9e3779b97f4a7c15ull) ^ mixBits(pixel))
    {
    }

    // The pair of dimensions `pair`: both in [0, 1).
    Point2 get2D(uint32_t pair)
    {
        if (!m_lowDiscrepancy) return {m_rng.next(), m_rng.next()};
        const uint64_t hash = mixBits(m_pixelHash + pair);
        // The pass's point in a shuffled order (the pass index scrambled),
        // then both coordinates scrambled. Sobol's first dimension is the
        // index with its bits reversed, so the index is its reversed form.
        const uint32_t reversedIndex = scrambleReversed(m_reversedPass, uint32_t(hash));
        const uint32_t x = reverseBits(scrambleReversed(reverseBits(reversedIndex), uint32_t(hash >> 32)));
        const uint32_t y = reverseBits(
            scrambleReversed(reversedSobolSecond(reversedIndex), uint32_t(hash >> 32) * 0x9e3779b9u + 1u));
        return {toUnit(x), toUnit(y)};
    }

    // Numbers for the rarer decisions (roulette, transparency, choices
    // between refraction and reflection): always independent.
    float next() { return m_rng.next(); }

private:
    static float toUnit(uint32_t bits) { return float(bits >> 8) * 0x1p-24f; }

    static uint32_t reverseBits(uint32_t x)
    {
        x = __builtin_bswap32(x);
        x = ((x & 0x0f0f0f0fu) << 4) | ((x >> 4) & 0x0f0f0f0fu);
        x = ((x & 0x33333333u) << 2) | ((x >> 2) & 0x33333333u);
        return ((x & 0x55555555u) << 1) | ((x >> 1) & 0x55555555u);
    }

    // Nested uniform (Owen) scrambling of a value given with its bits
    // reversed: each bit is flipped by a hash of the bits above it, which
    // in reversed order is a hash that mixes only upwards (Laine-Karras,
    // with Vegdahl's constants). Returns the result still reversed.
    static uint32_t scrambleReversed(uint32_t x, uint32_t seed)
    {
        x ^= x * 0x3d20adeau;
        x += seed;
        x *= (seed >> 16) | 1u;
        x ^= x * 0x05526c56u;
        x ^= x * 0x53a22864u;
        return x;
    }

    // The second Sobol dimension of an index, both with their bits
    // reversed; one table per byte.
    static uint32_t reversedSobolSecond(uint32_t reversedIndex);

    uint32_t m_reversedPass;
    uint64_t m_pixelHash;
    bool m_lowDiscrepancy;
    Rng m_rng;
};

}  // namespace vlrsdk::trace
