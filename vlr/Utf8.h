// Narrowing of wide names and paths for the renderer SDK, which takes UTF-8.
#pragma once

#include <string>

namespace vlr {

// Encodes a wide string as UTF-8. With a 16-bit wchar_t, surrogate pairs are
// joined; a lone surrogate is encoded by itself and a value beyond U+10FFFF
// becomes U+FFFD, so a name is never silently cut, and two names never meet.
std::string toUtf8(const std::wstring& text);

}  // namespace vlr
