// Records of the add-in's log. The log is its only channel for reporting
// failures, and these calls run inside the handlers at the host boundary, so
// none of them throws: a record that cannot be written is dropped.
#pragma once

#include <exception>
#include <string>

namespace vlr_creo {

// One record at severity error; narrow text is written as its bytes
// (UTF-8), wide text is converted to UTF-8.
void logError(const std::string& message) noexcept;
void logError(const std::wstring& message) noexcept;

// One record at severity warning.
void logWarning(const std::wstring& message) noexcept;

// One error record holding the exception's what() text.
void logException(const std::exception& exception) noexcept;

}  // namespace vlr_creo
