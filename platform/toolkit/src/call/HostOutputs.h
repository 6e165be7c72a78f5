// Writing a host call's results through its output pointers: a null
// pointer asks for nothing, as the host's calls allow.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace protk {

// Texts are refused when they are stored, so this never cuts.
inline void copyText(const std::wstring& text, wchar_t* buffer, std::size_t size)
{
    if (!buffer || size == 0) return;
    const std::size_t length = std::min(text.size(), size - 1);
    std::copy_n(text.begin(), length, buffer);
    buffer[length] = L'\0';
}

template <typename T>
void put(T* output, const T& value)
{
    if (output) *output = value;
}

inline void putTriple(double* output, const double (&values)[3])
{
    if (output) std::copy_n(values, 3, output);
}

}  // namespace protk
