// The pixel count of the last view the driver pushed to each window: the
// size of the images the window's renderer hands back. Forgotten with the
// host's state on reset, since window ids start over.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>

namespace creo_host {

class ViewSizes {
public:
    static ViewSizes& instance();

    void set(int windowId, std::size_t pixelCount);
    // 0 before a view was pushed.
    std::size_t pixelCount(int windowId);
    void reset();

private:
    std::mutex m_mutex;
    std::map<int, std::size_t> m_pixelCounts;
};

}  // namespace creo_host
