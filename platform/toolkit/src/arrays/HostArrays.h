// The host arrays handed to the application. Each is tracked by the address
// of its first element, so a size query or free of a stray pointer is
// refused instead of reading foreign memory.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace protk {

class HostArrays {
public:
    // A new array holding a copy of count elements of elementSize bytes.
    void* create(const void* elements, std::size_t elementSize, std::size_t count);
    // False for a pointer that is not a live array.
    bool size(const void* array, std::size_t* count);
    bool free(void* array);
    std::size_t liveCount();
    // Forgets every array: pointers the application still holds are refused
    // from then on.
    void reset();

private:
    struct Block {
        std::unique_ptr<std::max_align_t[]> storage;
        std::size_t count;
    };

    std::mutex m_mutex;
    std::unordered_map<const void*, Block> m_blocks;
};

}  // namespace protk
