// Piecewise-constant distribution over [0, 1) built from non-negative
// weights; sampling inverts its cumulative sum.
#pragma once

#include <cstddef>
#include <vector>

namespace vlrsdk::trace {

class Distribution1D {
public:
    Distribution1D() = default;
    // Negative and non-finite weights count as zero. All zero: uniform.
    explicit Distribution1D(const float* weights, size_t count);

    size_t size() const { return m_function.size(); }
    float integral() const { return m_integral; }

    // Continuous sample in [0, 1) with its density; `index` gets the bin.
    float sampleContinuous(float u, float* pdf, size_t* index) const;
    // Bin index with its probability.
    size_t sampleDiscrete(float u, float* pmf) const;
    float discretePmf(size_t index) const;
    float density(float x) const;

private:
    size_t findInterval(float u) const;

    std::vector<float> m_function;
    std::vector<float> m_cdf;  // size() + 1 entries
    float m_integral = 0.f;
};

}  // namespace vlrsdk::trace
