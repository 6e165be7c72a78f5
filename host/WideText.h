// UTF-8 text of the model file and the command line to the host's wide
// strings and back, for either width of wchar_t. Not the add-in's encoder:
// a host links nothing of the add-in, and this one replaces bad UTF-8 where
// the add-in's decoder throws.
#pragma once

#include <string>
#include <string_view>

namespace vlr_host {

// Invalid UTF-8 becomes U+FFFD; characters above U+FFFF become surrogate
// pairs where wchar_t has 16 bits.
std::wstring wideFromUtf8(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string utf8FromWide(std::wstring_view text);
// Whether the text is UTF-8 throughout: it reads back unchanged.
bool isUtf8(std::string_view text);

}  // namespace vlr_host
