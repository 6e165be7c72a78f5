/*
 * Tracks each buffer that handOutNames or handOutText returns: the copy is owned by a Block stored
 * in m_blocks under the returned pointer. freeNames and freeText erase a block only when the
 * pointer, its kind and, for names, the count all match. m_counts tallies buffers handed out,
 * freed, still live and refused frees, and reset drops every block and zeroes the counts. The
 * copies are built before m_mutex is taken, so only the map insert and counters run under the
 * lock.
 */
#include "ui/UiAllocations.h"

#include <algorithm>

namespace protk::ui {

char** UiAllocations::handOutNames(const std::vector<std::string>& names)
{
    // An empty list returns nullptr with no block and no count change; freeNames accepts nullptr
    // with count 0 to match.
    if (names.empty()) return nullptr;
    Block block;
    block.count = names.size();
    block.names = std::make_unique<char*[]>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto copy = std::make_unique<char[]>(names[i].size() + 1);
        std::copy(names[i].begin(), names[i].end(), copy.get());
        copy[names[i].size()] = '\0';
        // The array holds raw pointers into strings owned by block.strings; moving the unique_ptrs
        // into the map keeps those heap addresses valid.
        block.names[i] = copy.get();
        block.strings.push_back(std::move(copy));
    }
    char** array = block.names.get();
    std::lock_guard lock(m_mutex);
    m_blocks.emplace(array, std::move(block));
    ++m_counts.handedOut;
    ++m_counts.live;
    return array;
}

wchar_t* UiAllocations::handOutText(const std::wstring& text)
{
    Block block;
    block.isText = true;
    block.text = std::make_unique<wchar_t[]>(text.size() + 1);
    std::copy(text.begin(), text.end(), block.text.get());
    block.text[text.size()] = L'\0';
    wchar_t* copy = block.text.get();
    std::lock_guard lock(m_mutex);
    m_blocks.emplace(copy, std::move(block));
    ++m_counts.handedOut;
    ++m_counts.live;
    return copy;
}

// Counts a refused free; both free paths call it with m_mutex already held.
bool UiAllocations::refuse()
{
    ++m_counts.badFrees;
    return false;
}

bool UiAllocations::freeNames(char** names, int count)
{
    if (!names && count == 0) return true;
    std::lock_guard lock(m_mutex);
    const auto found = m_blocks.find(names);
    // Refused cases include an unknown pointer, a text block, a negative count or a count other
    // than the handed-out size, e.g. count 2 for three names; the block then stays in m_blocks.
    if (found == m_blocks.end() || found->second.isText || count < 0 ||
        found->second.count != static_cast<std::size_t>(count))
        return refuse();
    m_blocks.erase(found);
    ++m_counts.freed;
    --m_counts.live;
    return true;
}

bool UiAllocations::freeText(wchar_t* text)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_blocks.find(text);
    // Passing a names array here is refused because its block has isText false.
    if (found == m_blocks.end() || !found->second.isText) return refuse();
    m_blocks.erase(found);
    ++m_counts.freed;
    --m_counts.live;
    return true;
}

Allocations UiAllocations::counts()
{
    std::lock_guard lock(m_mutex);
    return m_counts;
}

void UiAllocations::reset()
{
    std::lock_guard lock(m_mutex);
    m_blocks.clear();
    m_counts = Allocations{};
}

}  // namespace protk::ui
