/*
 * Counts a model's triangles and those whose shortest side is below the renderer's rounding reach
 * at their place, then warns when these make up a tenth or more.
 */
#include "ErasedDetail.h"

#include <algorithm>
#include <cmath>

#include "NumberText.h"
#include "RendererPrecision.h"

namespace vlr_host {

namespace {

// A tenth of the triangles: where a model has its detail, not a few
// slivers of its tessellation.
constexpr std::size_t kErasedShareDivisor = 10;

}  // namespace

void ErasedDetail::addTriangle(const Vector3& a, const Vector3& b, const Vector3& c)
{
    const double shortest = std::min({length(b - a), length(c - b), length(a - c)});
    // A triangle without area shows nothing at any place.
    if (!(shortest > 0.0) || !std::isfinite(shortest)) return;
    ++m_triangles;
    double farthest = 0.0;
    for (const Vector3* corner : {&a, &b, &c})
        for (double coordinate : *corner) farthest = std::max(farthest, std::abs(coordinate));
    // The reach grows with the largest absolute coordinate, because floatStep depends on the
    // distance from the origin.
    const double lostSize = kRoundingSteps * floatStep(farthest);
    if (!(shortest < lostSize)) return;
    ++m_erased;
    // The message names the farthest erased triangle's distance and its lost size.
    if (farthest > m_farthest) {
        m_farthest = farthest;
        m_lostSize = lostSize;
    }
}

std::optional<std::string> ErasedDetail::warning() const
{
    // With 1000 triangles, 100 erased gives 1000, not below 1000, so it warns; 99 erased does not.
    if (m_erased == 0 || m_erased * kErasedShareDivisor < m_triangles) return std::nullopt;
    const double percent = 100.0 * double(m_erased) / double(m_triangles);
    return "the model lies up to " + roundedText(m_farthest) + " mm from the origin, where the renderer's " +
           "numbers step by " + roundedText(m_lostSize / kRoundingSteps) + " mm: detail under " +
           roundedText(m_lostSize) + " mm across is lost (" + roundedText(percent) +
           " % of its triangles have a side that short), so parts may lose their shape, gaps close and " +
           "walls let light through";
}

}  // namespace vlr_host
