// Texts of the dialog model: numbers as an input panel shows and reads them,
// and wide texts as UTF-8 for dumps and pictures.
#pragma once

#include <optional>
#include <string>

namespace protk::ui {

// The shortest text that reads back as the same double.
std::string formatNumber(double value);
std::wstring formatNumberWide(double value);
// The number a user typed: decimal, optional sign, blanks around allowed;
// nothing for any other text, or one that is not finite or does not fit.
std::optional<double> parseNumber(const std::wstring& text);
std::optional<int> parseInteger(const std::wstring& text);

// value printed with a printf format that holds exactly one floating-point
// conversion ("%1.4f"); the shortest form for any other format.
std::string formatWith(const std::string& format, double value);

// UTF-8 of a wide text; a value that is no character becomes U+FFFD.
std::string toUtf8(const std::wstring& text);
// The text in double quotes, quotes and backslashes escaped.
std::string quoted(const std::string& text);
std::string quoted(const std::wstring& text);

}  // namespace protk::ui
