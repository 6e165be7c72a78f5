/*
 * Encoding to UTF-8 is passed to vlr::toUtf8. Decoding is done here byte by byte, with checks for
 * length, continuation bytes, overlong forms, surrogates and range. The buffer helpers make
 * zero-terminated writable copies.
 */
#include "vlr_creo/TextConversion.h"

#include "vlr/Utf8.h"

#include <cstdint>
#include <stdexcept>
#include <type_traits>

namespace vlr_creo {

namespace {

constexpr bool WideIsUtf16 = sizeof(wchar_t) == 2;

void appendWide(std::wstring& out, std::uint32_t code)
{
    // Example: U+1F600 minus 0x10000 is 0xF600, which gives the high half 0xD83D and the low half
    // 0xDE00.
    if (WideIsUtf16 && code >= 0x10000) {
        code -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (code >> 10));
        out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    } else {
        out += static_cast<wchar_t>(code);
    }
}

[[noreturn]] void badConversion()
{
    throw std::range_error("bad conversion");
}

// Decodes UTF-8; an invalid sequence throws, or with replaceInvalid becomes
// one U+FFFD for its lead byte and the continuation bytes read with it.
std::wstring decodeUtf8(const std::string& text, bool replaceInvalid)
{
    std::wstring out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Sequence length, the lead byte's payload and the smallest value
        // the length may carry (anything less is an overlong form).
        std::size_t length = 1;
        std::uint32_t code = lead;
        std::uint32_t minimum = 0;
        bool valid = true;
        // 0xC0 and 0xC1 pass as leads and fail the minimum check. 0xF5 to 0xF7 pass and fail the
        // range check. Bytes 0x80 to 0xBF and 0xF8 to 0xFF are invalid leads.
        if (lead >= 0xC0 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF7) {
            length = 4;
            code = lead & 0x07;
            minimum = 0x10000;
        } else if (lead >= 0x80) {
            valid = false;
        }
        std::size_t read = 1;
        while (valid && read < length) {
            // A sequence cut off by the end of the text is invalid; the bytes read so far are
            // skipped with it.
            if (i + read >= text.size()) {
                valid = false;
                break;
            }
            const auto next = static_cast<unsigned char>(text[i + read]);
            // A byte that is not a continuation byte is not consumed, so it starts the next
            // sequence: "\xC3A" gives U+FFFD then 'A'.
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
            ++read;
        }
        // Examples: C0 80 decodes to 0, below 0x80, so it is overlong; ED A0 80 decodes to 0xD800,
        // a surrogate.
        if (valid && (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
        if (!valid && !replaceInvalid) badConversion();
        appendWide(out, valid ? code : 0xFFFD);
        // read is at least 1, so every pass moves forward, even on an invalid lead byte.
        i += read;
    }
    return out;
}

}  // namespace

std::string toUtf8String(const std::wstring& text)
{
    return vlr::toUtf8(text);
}

std::wstring toWideString(const std::string& text)
{
    return decodeUtf8(text, false);
}

std::wstring toWideStringReplacingInvalid(const std::string& text)
{
    return decodeUtf8(text, true);
}

std::vector<char> toCharBuffer(const std::string& text)
{
    std::vector<char> buffer(text.begin(), text.end());
    // The zero is appended so that host calls get a terminated text they may write into.
    buffer.push_back('\0');
    return buffer;
}

std::vector<wchar_t> toWcharBuffer(const std::wstring& text)
{
    std::vector<wchar_t> buffer(text.begin(), text.end());
    buffer.push_back(L'\0');
    return buffer;
}

}  // namespace vlr_creo
