// Narrowing of wide names and paths for the renderer SDK, which takes UTF-8.
#pragma once

#include <string>

namespace vlr {

// Encodes a wide string as UTF-8. With a 16-bit wchar_t, surrogate pairs are
// joined; code units that form no valid code point become U+FFFD, so a name
// is never silently cut or turned into another valid name.
std::string toUtf8(const std::wstring& text);

}  // namespace vlr
