// Piecewise-constant 2-D distribution over [0, 1)^2: a marginal over rows
// and one conditional per row.
#pragma once

#include <vector>

#include "Distribution1D.h"
#include "Sampling.h"

namespace vlrsdk::trace {

class Distribution2D {
public:
    Distribution2D() = default;
    // `weights` holds width * height values, row by row (row 0 at v = 0).
    Distribution2D(const float* weights, int width, int height);

    bool empty() const { return m_rows.empty(); }
    // (u, v) with density in the unit square.
    Point2 sample(float u0, float u1, float* pdf) const;
    float density(float u, float v) const;

private:
    std::vector<Distribution1D> m_rows;
    Distribution1D m_marginal;
};

}  // namespace vlrsdk::trace
