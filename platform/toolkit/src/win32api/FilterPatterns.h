// The patterns of a file chooser's filter, matched as Windows does: "*" and
// "?" wildcards, letters in any case, several patterns split by ";".
#pragma once

#include <string>

#include "win32/windows.h"

namespace protk {

// True when a pattern of the filter (pairs of description and pattern, each
// ended by a zero, the list by a second zero) matches the path's file name;
// true for every path when there is no filter.
bool filterAllows(LPCWSTR filter, const std::wstring& path);

// One pattern against one file name.
bool patternMatches(const std::wstring& pattern, const std::wstring& name);

}  // namespace protk
