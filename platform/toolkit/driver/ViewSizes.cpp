/*
 * Holds one shared table, behind a mutex, of the pixel count last set for each window id; unknown
 * ids read as 0, and reset empties it.
 */
#include "ViewSizes.h"

namespace creo_host {

ViewSizes& ViewSizes::instance()
{
    // Built once on first use, and C++ makes that first construction thread-safe.
    static ViewSizes sizes;
    return sizes;
}

void ViewSizes::set(int windowId, std::size_t pixelCount)
{
    std::lock_guard lock(m_mutex);
    m_pixelCounts[windowId] = pixelCount;
}

std::size_t ViewSizes::pixelCount(int windowId)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_pixelCounts.find(windowId);
    return found == m_pixelCounts.end() ? 0 : found->second;
}

void ViewSizes::reset()
{
    std::lock_guard lock(m_mutex);
    m_pixelCounts.clear();
}

}  // namespace creo_host
