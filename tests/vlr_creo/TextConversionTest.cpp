/*
 * Checks the text helpers in both directions. UTF-8 and wide text must round-trip exactly,
 * including embedded zeros and characters beyond 16 bits. Strict decoding throws std::range_error
 * on malformed UTF-8, while the replacing variant puts one U+FFFD per bad sequence. Encoding still
 * accepts wide values that are unpaired or out of range. The buffer helpers return zero-terminated
 * copies.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "vlr_creo/TextConversion.h"

using vlr_creo::toCharBuffer;
using vlr_creo::toUtf8String;
using vlr_creo::toWcharBuffer;
using vlr_creo::toWideString;
using vlr_creo::toWideStringReplacingInvalid;

TEST(TextConversion, Utf8AndWideRoundTrip)
{
    // Each case is checked both ways, so the table fixes the exact bytes the encoder must produce,
    // not just bytes that decode to the same text. The embedded-zero case needs explicit lengths
    // because a bare literal would stop at its first zero.
    const struct {
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"", L""},
        {"plain ASCII", L"plain ASCII"},
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
        {"\xC3\xBC", L"\u00FC"},              // two bytes
        {"\xE2\x82\xAC", L"\u20AC"},          // three bytes
        {"\xEF\xBF\xBF", L"\uFFFF"},          // largest three-byte value
        {"\xF0\x9F\x98\x80", L"\U0001F600"},  // astral: one wchar_t here, a pair with 16 bits
        {"\xF4\x8F\xBF\xBF", L"\U0010FFFF"},
        {"C:\\Temp\\\xCE\xA9.png", L"C:\\Temp\\\u03A9.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toWideString(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(toUtf8String(c.wide), c.utf8) << c.utf8;
    }
    // The same four-byte input is two units where wchar_t has 16 bits (a surrogate pair) and one
    // unit where it has 32, so the expected size depends on the platform.
    EXPECT_EQ(toWideString("\xF0\x9F\x98\x80").size(), sizeof(wchar_t) == 2 ? 2u : 1u);
}

TEST(TextConversion, InvalidUtf8IsABadConversion)
{
    const std::string cases[] = {
        "\x80",                  // continuation without a lead
        "a\xC3",                 // truncated two-byte sequence
        "\xE2\x82",              // truncated three-byte sequence
        "\xE2\x28\xA1",          // bad continuation
        "\xC0\xAF",              // overlong '/'
        "\xE0\x80\xAF",          // overlong '/'
        "\xED\xA0\x80",          // encoded surrogate
        "\xF4\x90\x80\x80",      // above U+10FFFF
        "\xF8\x88\x80\x80\x80",  // five-byte form
        "\xFF",
    };
    // A return means the input was accepted and is reported as a failure. Only std::range_error is
    // caught, so another exception type escapes and fails the test. The what-text must be exactly
    // "bad conversion".
    for (const std::string& text : cases) {
        try {
            toWideString(text);
            ADD_FAILURE() << "accepted " << ::testing::PrintToString(text);
        } catch (const std::range_error& error) {
            EXPECT_STREQ(error.what(), "bad conversion");
        }
    }
}

// A truncated sequence yields one mark for the whole sequence. A byte that breaks a sequence ends
// it and is read again as a fresh start: in the '(' case that gives a mark, '(' itself, then a
// second mark for the lone continuation byte.
TEST(TextConversion, ShownTextReplacesEachInvalidSequence)
{
    const struct {
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"CPU \xC3\xBC", L"CPU \u00FC"},     // valid text is decoded as usual
        {"\x80", L"\uFFFD"},                 // continuation without a lead
        {"a\xC3", L"a\uFFFD"},               // truncated at the end
        {"\xE2\x82", L"\uFFFD"},             // truncated, one mark for the sequence
        {"\xE2\x28\xA1", L"\uFFFD(\uFFFD"},  // bad continuation is read again
        {"\xC0\xAF", L"\uFFFD"},             // overlong
        {"\xED\xA0\x80", L"\uFFFD"},         // encoded surrogate
        {"\xF4\x90\x80\x80x", L"\uFFFDx"},   // above U+10FFFF
        {"GPU\xFF\xFE", L"GPU\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(toWideStringReplacingInvalid(c.utf8), c.wide) << c.utf8;
}

TEST(TextConversion, UnpairedOrOutOfRangeWideCharactersStillConvert)
{
    // An unpaired surrogate is encoded rather than rejected, so this call must not throw.
    EXPECT_EQ(toUtf8String(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xED\xA0\x80");
    // Only tested where wchar_t has 32 bits, since a 16-bit unit cannot hold values above 0xFFFF.
    // Both out-of-range values, -1 included, must give the same three bytes.
    if constexpr (sizeof(wchar_t) == 4) {
        EXPECT_EQ(toUtf8String(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xEF\xBF\xBD");
        EXPECT_EQ(toUtf8String(std::wstring(1, static_cast<wchar_t>(-1))), "\xEF\xBF\xBD");
    }
}

TEST(TextConversion, BuffersAreZeroTerminatedCopies)
{
    // Each buffer is the text followed by exactly one zero, so an empty input still gives a
    // one-element buffer.
    EXPECT_EQ(toCharBuffer(""), std::vector<char>{'\0'});
    EXPECT_EQ(toCharBuffer("ab"), (std::vector<char>{'a', 'b', '\0'}));
    EXPECT_EQ(toWcharBuffer(L""), std::vector<wchar_t>{L'\0'});
    EXPECT_EQ(toWcharBuffer(L"\u00FCx"), (std::vector<wchar_t>{L'\u00FC', L'x', L'\0'}));
}
