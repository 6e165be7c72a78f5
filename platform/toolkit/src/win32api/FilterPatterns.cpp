/*
 * Decides whether a path passes a common-dialog filter. filterAllows walks the description and
 * pattern pairs, splits each pattern list at ";" and tests every piece with patternMatches against
 * the file name after the last slash or backslash.
 */
#include "win32api/FilterPatterns.h"

#include <cwchar>
#include <cwctype>

namespace protk {

namespace {

bool sameLetter(wchar_t a, wchar_t b)
{
    // Case is folded with towlower, which follows the current C locale.
    return std::towlower(static_cast<wint_t>(a)) == std::towlower(static_cast<wint_t>(b));
}

}  // namespace

bool patternMatches(const std::wstring& pattern, const std::wstring& name)
{
    // Greedy wildcard matching with one backtrack point for the last "*".
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::wstring::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || sameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            // Only the last "*" is remembered; on a mismatch the name position after it moves on
            // by one and matching retries from there.
            star = p++;
            resume = n;
        } else if (star != std::wstring::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

bool filterAllows(LPCWSTR filter, const std::wstring& path)
{
    if (!filter || !*filter) return true;
    const std::size_t slash = path.find_last_of(L"/\\");
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    for (LPCWSTR entry = filter; *entry;) {
        LPCWSTR patterns = entry + std::wcslen(entry) + 1;  // after the description
        // A description with no pattern list after it ends the walk.
        if (!*patterns) break;
        const std::wstring list = patterns;
        std::size_t begin = 0;
        // The <= keeps the last piece, so a trailing ";" yields an empty pattern, which matches
        // only an empty name.
        while (begin <= list.size()) {
            const std::size_t end = std::min(list.find(L';', begin), list.size());
            if (patternMatches(list.substr(begin, end - begin), name)) return true;
            begin = end + 1;
        }
        entry = patterns + list.size() + 1;
    }
    return false;
}

}  // namespace protk
