// A word of the user's input as an error message shows it: in single
// quotes, at most kQuotedCharacters characters of it with "..." after a
// longer one, control characters (bidirectional controls among them) and
// bytes that are not UTF-8 written as \xNN, a byte each. A message stays one
// readable line whatever the word holds: a pasted 100 KB text does not flood
// the terminal, a NUL byte does not end the message early, and neither an
// escape sequence nor a reordering of the text reaches the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vlr_host {

inline constexpr std::size_t kQuotedCharacters = 80;
// A line of someone else's text shown whole (a log record, a dialog's
// tree): twice the longest path Linux takes, so that a line quoting a path
// still shows the words after it.
inline constexpr std::size_t kShownLineCharacters = 8192;

// The text with control characters, bidirectional controls (U+202A to
// U+202E, U+2066 to U+2069) and bytes that are not UTF-8 written as \xNN,
// cut after the given number of characters with "..." after it.
std::string shortened(std::string_view text, std::size_t characters);
// shortened(word, kQuotedCharacters) in single quotes.
std::string quotedWord(std::string_view word);
// A path as messages show it: whole, written as shortened writes it.
std::string shownPath(std::string_view path);
// Each line of the text as shortened(line, kShownLineCharacters) writes it,
// each followed by a line end.
std::string shownLines(std::string_view text);

}  // namespace vlr_host
