// The add-in's start-up options, read from the host's start-up arguments
// ("+key=value"), and the per-user working directory.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace vlr_creo {

class PluginOptions {
public:
    // Stores the options, rejects a frame rate or iteration limit of 0
    // (std::runtime_error) and replaces the working directory by the default
    // one, creating its missing last two directories. This runs while the
    // library is loaded, where nothing may escape: when the default
    // directory cannot be set up the working directory stays empty and
    // parse raises the same failure again.
    PluginOptions(bool startRender, std::uint32_t maxIterationsCount, std::wstring saveImagePath,
                  std::uint32_t displayFrameRate, bool async, bool ignoreRenderErrors,
                  std::wstring shaderCachePath, std::wstring workdirPath);

    // Reads the arguments that start with '+' (argv holds argc UTF-8 texts),
    // validates the result and settles the working and shader cache
    // directories. Throws on the first failure; what earlier arguments set
    // stays set.
    void parse(int argc, const char* const* argv);

    // The profile directory joined with AppData, Local, VeltraLumora and
    // Creo2; the last two are created when missing.
    void setDefaultWorkdir();

    bool m_startRender;
    std::uint32_t m_maxIterationsCount;
    std::wstring m_saveImagePath;
    std::uint32_t m_displayFrameRate;
    bool m_async;  // accepted, not used
    bool m_ignoreRenderErrors;
    std::wstring m_shaderCachePath;
    std::wstring m_workdirPath;
};

// USERPROFILE when it is set, else HOME; empty when neither is.
std::wstring userProfileDirectory();

// "+key=value" to (key, value); "+key" gives an empty value; an argument
// that is not '+' followed by something gives two empty texts.
std::pair<std::wstring, std::wstring> splitOption(const std::wstring& argument);

// Decimal number as standard string-to-unsigned-long reads it with a 32-bit
// unsigned long: leading white space and a sign allowed ("-1" is
// 4294967295), reading stops at the first non-digit. Throws
// std::invalid_argument "invalid stoul argument" without digits and
// std::out_of_range "stoul argument out of range" above 4294967295.
std::uint32_t toUnsigned32(const std::wstring& text);

// directory + '/' + name; no separator is added to an empty directory or to
// one that already ends with '/'.
std::wstring joinPath(const std::wstring& directory, const std::wstring& name);

}  // namespace vlr_creo
