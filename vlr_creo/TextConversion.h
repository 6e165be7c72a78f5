// Conversions between wide text (the host's) and UTF-8 (files, logs and the
// renderer), and writable zero-terminated copies for host calls.
#pragma once

#include <string>
#include <vector>

namespace vlr_creo {

// Never fails. A 16-bit wchar_t's surrogate pair becomes one 4-byte sequence;
// a lone surrogate is encoded by itself, and a value beyond U+10FFFF (32-bit
// wchar_t only) becomes U+FFFD.
std::string toUtf8String(const std::wstring& text);

// Strict UTF-8 decoding; characters above U+FFFF become surrogate pairs
// where wchar_t is 16 bits. Throws std::range_error "bad conversion" on
// invalid input (bad or truncated sequences, overlong forms, surrogates,
// values beyond U+10FFFF).
std::wstring toWideString(const std::string& text);

// The same decoding for text that is only shown: never fails, each invalid
// sequence becomes one U+FFFD.
std::wstring toWideStringReplacingInvalid(const std::string& text);

// The characters followed by one zero.
std::vector<char> toCharBuffer(const std::string& text);
std::vector<wchar_t> toWcharBuffer(const std::wstring& text);

}  // namespace vlr_creo
