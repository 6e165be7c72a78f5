/*
 * Turns the add-in's start-up arguments into PluginOptions and works out the working and
 * shader-cache directories, creating folders that are missing. Arguments have the form +key or
 * +key=value; unknown keys and arguments without a leading plus are skipped. Counts are checked to
 * be non-zero at construction and again after parsing. parse resolves the working directory only
 * after reading every argument, so an explicit workdir_path takes the place of the default under
 * the user profile. Numeric values go through toUnsigned32, which yields 32 bits and throws on
 * text with no digits or on overflow.
 */
#include "vlr_creo/PluginOptions.h"

#include <boost/filesystem.hpp>
#include <cstdlib>
#include <stdexcept>

#include "vlr/Assert.h"
#include "vlr_creo/TextConversion.h"

namespace vlr_creo {

namespace {

namespace fs = boost::filesystem;

// Paths go to the file system as UTF-8, independent of the process locale.
fs::path toPath(const std::wstring& path)
{
    return fs::path(toUtf8String(path));
}

std::string quoted(const std::wstring& path)
{
    return "\"" + toUtf8String(path) + "\"";
}

void createMissingDirectory(const std::wstring& path)
{
    if (fs::exists(toPath(path))) return;
    // Another start (another host session on the same profile) may have
    // made it since the test above: a folder that exists now is as good.
    if (!fs::create_directory(toPath(path)) && !fs::is_directory(toPath(path)))
        throw std::runtime_error("Can't create directory " + quoted(path));
}

// The values that switch an option on.
bool isTrueText(const std::wstring& value)
{
    // The comparison is case-sensitive: "TRUE" or "yes" does not switch an option on.
    return value == L"1" || value == L"true";
}

void validateCounts(const PluginOptions& options)
{
    if (options.m_displayFrameRate == 0) throw std::runtime_error("display frame rate can't be 0");
    if (options.m_maxIterationsCount == 0) throw std::runtime_error("max iterations count can't be 0");
}

}  // namespace

PluginOptions::PluginOptions(bool startRender, std::uint32_t maxIterationsCount, std::wstring saveImagePath,
                             std::uint32_t displayFrameRate, bool async, bool ignoreRenderErrors,
                             std::wstring shaderCachePath, std::wstring workdirPath)
    : m_startRender(startRender),
      m_maxIterationsCount(maxIterationsCount),
      m_saveImagePath(std::move(saveImagePath)),
      m_displayFrameRate(displayFrameRate),
      m_async(async),
      m_ignoreRenderErrors(ignoreRenderErrors),
      m_shaderCachePath(std::move(shaderCachePath)),
      m_workdirPath(std::move(workdirPath))
{
    // A failed default only clears m_workdirPath, and parse calls setDefaultWorkdir again whenever
    // the path is empty.
    validateCounts(*this);
    try {
        setDefaultWorkdir();
    } catch (const std::exception&) {
        m_workdirPath.clear();
    }
}

void PluginOptions::parse(int argc, const char* const* argv)
{
    VLR_ASSERT(argc <= 0 || argv != nullptr);
    for (int index = 0; index < argc; ++index) {
        VLR_ASSERT(argv[index] != nullptr);
        // An argument without a leading plus splits into an empty key, which matches no branch
        // below.
        const auto [key, value] = splitOption(toWideString(argv[index]));
        if (key == L"vlr_start_render") {
            // This flag can only be switched on: "+vlr_start_render=0" leaves it as it was.
            if (value.empty() || isTrueText(value)) m_startRender = true;
        } else if (key == L"async") {
            // A bare "+async" switches it off, "+async=1" or "+async=true" switches it on, and any
            // other value leaves it unchanged.
            if (value.empty())
                m_async = false;
            else if (isTrueText(value))
                m_async = true;
        } else if (key == L"ignore_render_errors") {
            if (value.empty())
                m_ignoreRenderErrors = false;
            else if (isTrueText(value))
                m_ignoreRenderErrors = true;
        } else if (key == L"vlr_save_image_path") {
            m_saveImagePath = value;
        } else if (key == L"shader_cache_path") {
            m_shaderCachePath = value;
        } else if (key == L"workdir_path") {
            m_workdirPath = value;
        } else if (key == L"vlr_max_iterations_count") {
            // A malformed value throws here and the exception leaves parse, so the options after
            // it are not read.
            m_maxIterationsCount = toUnsigned32(value);
        } else if (key == L"display_frame_rate") {
            m_displayFrameRate = toUnsigned32(value);
        }
    }

    // Checked again because arguments such as "+display_frame_rate=0" or "-0" set a count to 0.
    validateCounts(*this);

    // The working directory is settled before the shader cache, because the default cache path is
    // built from it.
    if (m_workdirPath.empty()) {
        setDefaultWorkdir();
    } else if (!fs::is_directory(toPath(m_workdirPath))) {
        throw std::runtime_error("Working directory " + quoted(m_workdirPath) + " is not directory");
    }

    if (m_shaderCachePath.empty()) {
        // Only this default folder is created; a shader_cache_path given as an argument is used
        // without any check.
        m_shaderCachePath = m_workdirPath + L"/shaders";
        createMissingDirectory(m_shaderCachePath);
    }
}

void PluginOptions::setDefaultWorkdir()
{
    std::wstring path = userProfileDirectory();
    if (path.empty())
        throw std::runtime_error("Can't get USERPROFILE env. variable. Logging to file dissabled");
    // Each level is created in turn, because create_directory makes only the last component:
    // "<profile>/AppData/Local" must already exist, then "VeltraLumora" and "Creo2" are added.
    path = joinPath(joinPath(path, L"AppData"), L"Local");
    if (!fs::is_directory(toPath(path)))
        throw std::runtime_error("Directory " + quoted(path) + " doesn't exists. Logging to file dissabled");
    path = joinPath(path, L"VeltraLumora");
    createMissingDirectory(path);
    path = joinPath(path, L"Creo2");
    createMissingDirectory(path);
    // Assigned only once every folder exists, so a throw leaves m_workdirPath as it was.
    m_workdirPath = path;
}

std::wstring userProfileDirectory()
{
    for (const char* variable : {"USERPROFILE", "HOME"}) {
        const char* value = std::getenv(variable);
        // An empty value counts as unset and falls through to the next variable; when neither is
        // set the result is empty.
        if (value && *value) return toWideString(value);
    }
    return {};
}

std::pair<std::wstring, std::wstring> splitOption(const std::wstring& argument)
{
    // "+async=1" gives ("async", "1"), "+async" gives ("async", ""), and "+" or "async" gives an
    // empty pair.
    if (argument.size() <= 1 || argument[0] != L'+') return {};
    const std::size_t equals = argument.find(L'=');
    if (equals == std::wstring::npos) return {argument.substr(1), std::wstring()};
    // Only the first '=' splits, so "+a=b=c" gives ("a", "b=c").
    return {argument.substr(1, equals - 1), argument.substr(equals + 1)};
}

std::uint32_t toUnsigned32(const std::wstring& text)
{
    std::size_t index = 0;
    // Skips leading spaces and the characters tab through carriage return.
    while (index < text.size() && (text[index] == L' ' || (text[index] >= L'\t' && text[index] <= L'\r')))
        ++index;
    bool negative = false;
    if (index < text.size() && (text[index] == L'+' || text[index] == L'-')) {
        negative = text[index] == L'-';
        ++index;
    }
    const std::size_t firstDigit = index;
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (; index < text.size() && text[index] >= L'0' && text[index] <= L'9'; ++index) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[index] - L'0');
        // Saturating just above 2^32-1 stops the 64-bit accumulator from wrapping however many
        // digits follow: "4294967295" passes, while "4294967296" sets overflow.
        if (magnitude > 0xFFFFFFFFull) {
            overflow = true;
            magnitude = 0xFFFFFFFFull + 1;  // saturate; the digits still run on
        }
    }
    // Trailing non-digits are ignored, so "12abc" gives 12, but "abc" or "-" throws.
    if (index == firstDigit) throw std::invalid_argument("invalid stoul argument");
    if (overflow) throw std::out_of_range("stoul argument out of range");
    const auto value = static_cast<std::uint32_t>(magnitude);
    // A minus sign negates modulo 2^32: "-1" gives 4294967295, and "-0" gives 0.
    return negative ? static_cast<std::uint32_t>(0u - value) : value;
}

std::wstring joinPath(const std::wstring& directory, const std::wstring& name)
{
    // ("", "x") gives "x", ("a/", "x") gives "a/x", and ("a", "x") also gives "a/x".
    if (directory.empty() || directory.back() == L'/') return directory + name;
    return directory + L"/" + name;
}

}  // namespace vlr_creo
