/*
 * Keeps each array's storage in a map keyed by its first element's address, under one mutex.
 * create copies the elements in; size and free succeed only for an address that create returned
 * and that has not been freed or reset since. reset drops every block together with its storage.
 */
#include "arrays/HostArrays.h"

#include <cstring>

namespace protk {

void* HostArrays::create(const void* elements, std::size_t elementSize, std::size_t count)
{
    const std::size_t bytes = elementSize * count;
    // At least one unit, so an empty array still has an address of its own.
    const std::size_t units = bytes / sizeof(std::max_align_t) + 1;
    Block block{std::make_unique<std::max_align_t[]>(units), count};
    void* first = block.storage.get();
    if (bytes > 0) std::memcpy(first, elements, bytes);
    std::lock_guard lock(m_mutex);
    m_blocks.emplace(first, std::move(block));
    return first;
}

bool HostArrays::size(const void* array, std::size_t* count)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_blocks.find(array);
    if (found == m_blocks.end()) return false;
    *count = found->second.count;
    return true;
}

bool HostArrays::free(void* array)
{
    std::lock_guard lock(m_mutex);
    return m_blocks.erase(array) == 1;
}

std::size_t HostArrays::liveCount()
{
    std::lock_guard lock(m_mutex);
    return m_blocks.size();
}

void HostArrays::reset()
{
    std::lock_guard lock(m_mutex);
    m_blocks.clear();
}

}  // namespace protk
