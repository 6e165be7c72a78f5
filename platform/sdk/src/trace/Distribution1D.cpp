/*
 * Builds a piecewise-constant distribution over [0, 1) by zeroing negative or non-finite weights
 * and storing a cumulative table normalized to end at 1. Both samplers find their bin by binary
 * search in that table and then step past zero-width bins. density and discretePmf read the same
 * tables back.
 */
#include "Distribution1D.h"

#include <algorithm>
#include <cmath>

namespace vlrsdk::trace {

Distribution1D::Distribution1D(const float* weights, size_t count)
    : m_function(weights, weights + count), m_cdf(count + 1, 0.f)
{
    if (count == 0) return;
    for (float& f : m_function)
        if (!(f > 0.f) || !std::isfinite(f)) f = 0.f;
    // Accumulate in double: large tables lose small bins in float.
    std::vector<double> cdf(count + 1, 0.0);
    // Each bin adds weight / count, so the integral is the mean weight: weights {1, 3} give cdf
    // {0, 0.5, 2} and integral 2, normalized to {0, 0.25, 1}.
    for (size_t i = 0; i < count; ++i) cdf[i + 1] = cdf[i] + double(m_function[i]) / double(count);
    const double integral = cdf[count];
    if (integral <= 0.0) {
        // All weights zero: an evenly spaced table, and an integral of 0 that makes every density
        // 1.
        for (size_t i = 0; i <= count; ++i) m_cdf[i] = float(double(i) / double(count));
        m_integral = 0.f;
        return;
    }
    for (size_t i = 0; i <= count; ++i) m_cdf[i] = float(cdf[i] / integral);
    // Pins the end at exactly 1 so rounding in the division cannot leave a u below 1 past the
    // table.
    m_cdf[count] = 1.f;
    m_integral = float(integral);
}

size_t Distribution1D::findInterval(float u) const
{
    // Last index i with cdf[i] <= u, kept inside [0, size - 1].
    const auto it = std::upper_bound(m_cdf.begin(), m_cdf.end(), u);
    const ptrdiff_t i = (it - m_cdf.begin()) - 1;
    return size_t(std::clamp<ptrdiff_t>(i, 0, ptrdiff_t(m_function.size()) - 1));
}

float Distribution1D::sampleContinuous(float u, float* pdf, size_t* index) const
{
    size_t i = findInterval(u);
    // Skip zero-width bins that upper_bound may land on at their edge.
    while (i + 1 < m_function.size() && m_cdf[i + 1] <= u) ++i;
    if (index) *index = i;
    const size_t n = m_function.size();
    // Density per unit of [0, 1): for weights {1, 3}, bin 1 gets 3 / 2 = 1.5.
    if (pdf) *pdf = m_integral > 0.f ? m_function[i] / m_integral : 1.f;
    float du = u - m_cdf[i];
    const float width = m_cdf[i + 1] - m_cdf[i];
    if (width > 0.f) du /= width;
    const float x = (float(i) + std::clamp(du, 0.f, 1.f)) / float(n);
    // Keeps the result below 1 when du rounds up to a full bin.
    return std::min(x, 0x1.fffffep-1f);
}

size_t Distribution1D::sampleDiscrete(float u, float* pmf) const
{
    size_t i = findInterval(u);
    while (i + 1 < m_function.size() && m_cdf[i + 1] <= u) ++i;
    if (pmf) *pmf = discretePmf(i);
    return i;
}

float Distribution1D::discretePmf(size_t index) const
{
    if (index >= m_function.size()) return 0.f;
    return m_cdf[index + 1] - m_cdf[index];
}

float Distribution1D::density(float x) const
{
    if (m_function.empty()) return 0.f;
    // Bin floor(x * n), with negative x mapped to bin 0 and x >= 1 to the last bin.
    const size_t i = std::min(size_t(std::max(0.f, x) * float(m_function.size())), m_function.size() - 1);
    return m_integral > 0.f ? m_function[i] / m_integral : 1.f;
}

}  // namespace vlrsdk::trace
