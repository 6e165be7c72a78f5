/*
 * Samples a row from a marginal built over the row integrals, then a column from that row's own
 * distribution. The density of a sample is the product of the two densities.
 */
#include "Distribution2D.h"

#include <algorithm>

namespace vlrsdk::trace {

Distribution2D::Distribution2D(const float* weights, int width, int height)
{
    if (width <= 0 || height <= 0) return;
    m_rows.reserve(size_t(height));
    std::vector<float> rowIntegrals(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        m_rows.emplace_back(weights + size_t(y) * size_t(width), size_t(width));
        rowIntegrals[size_t(y)] = m_rows.back().integral();
    }
    // Rows with a larger total weight are picked more often.
    m_marginal = Distribution1D(rowIntegrals.data(), rowIntegrals.size());
}

Point2 Distribution2D::sample(float u0, float u1, float* pdf) const
{
    float pdfV = 0.f, pdfU = 0.f;
    size_t row = 0;
    const float v = m_marginal.sampleContinuous(u1, &pdfV, &row);
    const float u = m_rows[row].sampleContinuous(u0, &pdfU, nullptr);
    *pdf = pdfV * pdfU;
    return {u, v};
}

float Distribution2D::density(float u, float v) const
{
    if (m_rows.empty()) return 0.f;
    // Picks the row the same way Distribution1D::density picks a bin.
    const size_t row = std::min(size_t(std::max(0.f, v) * float(m_rows.size())), m_rows.size() - 1);
    return m_marginal.density(v) * m_rows[row].density(u);
}

}  // namespace vlrsdk::trace
