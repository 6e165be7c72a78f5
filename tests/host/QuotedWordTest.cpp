// How error messages show a word of the user's input.
#include <gtest/gtest.h>

#include "QuotedWord.h"

namespace host_test {
namespace {

TEST(QuotedWordTest, ShowsAtMost80CharactersEscapingWhatIsNotPrintableText)
{
    const std::string e = "\xC3\xA9";  // U+00E9, two bytes
    std::string eighty;
    for (int i = 0; i < 80; ++i) eighty += e;
    const struct {
        std::string word;
        std::string shown;
    } cases[] = {
        {"", "''"},
        {"plain words", "'plain words'"},
        {std::string(80, 'a'), "'" + std::string(80, 'a') + "'"},
        {std::string(81, 'a'), "'" + std::string(80, 'a') + "...'"},
        // Characters are counted, not bytes, and never cut in two.
        {eighty, "'" + eighty + "'"},
        {eighty + e, "'" + eighty + "...'"},
        {std::string("a\0b", 3), "'a\\x00b'"},
        {"\x1B[2J\t\r\n\x7F", "'\\x1B[2J\\x09\\x0D\\x0A\\x7F'"},
        // Bytes that are not UTF-8: a stray continuation, a cut sequence, an
        // overlong form, an encoded surrogate, and a C1 control (U+0085).
        {"a\x80z", "'a\\x80z'"},
        {"a\xE2\x82", "'a\\xE2\\x82'"},
        {"\xC0\xAF", "'\\xC0\\xAF'"},
        {"\xED\xA0\x80", "'\\xED\\xA0\\x80'"},
        {"\xC2\x85", "'\\xC2\\x85'"},
        {"\xE2\x82\xAC \xF0\x9F\x98\x80", "'\xE2\x82\xAC \xF0\x9F\x98\x80'"},
        // Bidirectional controls, which would reorder the text after them:
        // the embeddings and overrides U+202A to U+202E and the isolates
        // U+2066 to U+2069. Their neighbours U+2029, U+202F, U+2065 and
        // U+206A are shown as they are.
        {"a\xE2\x80\xAA"
         "b\xE2\x80\xAE"
         "c",
         "'a\\xE2\\x80\\xAAb\\xE2\\x80\\xAEc'"},
        {"\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD", "'\\xE2\\x80\\xAB\\xE2\\x80\\xAC\\xE2\\x80\\xAD'"},
        {"gpj.\xE2\x81\xA6"
         "exe\xE2\x81\xA9",
         "'gpj.\\xE2\\x81\\xA6exe\\xE2\\x81\\xA9'"},
        {"\xE2\x81\xA7\xE2\x81\xA8", "'\\xE2\\x81\\xA7\\xE2\\x81\\xA8'"},
        {"\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA",
         "'\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA'"},
        // An escape counts as one character.
        {std::string(100, '\0'), "'" +
                                     [] {
                                         std::string escaped;
                                         for (int i = 0; i < 80; ++i) escaped += "\\x00";
                                         return escaped;
                                     }() +
                                     "...'"},
    };
    for (const auto& c : cases) EXPECT_EQ(vlr_host::quotedWord(c.word), c.shown) << c.shown;
}

}  // namespace
}  // namespace host_test
