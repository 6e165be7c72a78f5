// The texts and name arrays the dialog calls hand to the application, which
// gives each back once (ProStringarrayFree, ProWstringFree). Each is tracked
// by its address, so a stray, repeated or miscounted free is refused and
// counted instead of touching foreign memory.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "protk_testing/ProUITesting.h"

namespace protk::ui {

class UiAllocations {
public:
    // A new array of copies of the names; null for none.
    char** handOutNames(const std::vector<std::string>& names);
    wchar_t* handOutText(const std::wstring& text);
    // False (and counted as a bad free) for a pointer not handed out and
    // live as that kind, or a count other than the one handed out.
    bool freeNames(char** names, int count);
    bool freeText(wchar_t* text);

    Allocations counts();
    // Forgets (and releases) everything handed out.
    void reset();

private:
    struct Block {
        bool isText = false;
        std::size_t count = 0;
        std::unique_ptr<char*[]> names;
        std::vector<std::unique_ptr<char[]>> strings;
        std::unique_ptr<wchar_t[]> text;
    };

    bool refuse();

    std::mutex m_mutex;
    std::unordered_map<const void*, Block> m_blocks;
    Allocations m_counts;
};

}  // namespace protk::ui
