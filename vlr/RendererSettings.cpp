#include "vlr/RendererSettings.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/basic_archive.hpp>
#include <boost/archive/text_wiarchive.hpp>
#include <boost/archive/text_woarchive.hpp>
#include <boost/filesystem.hpp>
#include <boost/serialization/string.hpp>

#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "vlr/Assert.h"
#include "vlr/Utf8.h"

namespace vlr {

template <class Archive>
void RendererSettings::serialize(Archive& archive, unsigned int /*version*/)
{
    archive& creationFlags;
    archive& rayCastEpsilon;
    archive& maxRecursion;
    archive& width;
    archive& height;
    archive& shaderCachePath;
    archive& preview;
    archive& textureCompression;
}

namespace {

namespace archive = boost::archive;

// Files of this system carry archive library version 17 whatever Boost
// writes today; a file from a newer library is refused.
constexpr unsigned int FileLibraryVersion = 17;

// The archive widens each byte of a narrow string to one wide character and
// narrows it back. Mapping byte b to code point b (and back) keeps bytes
// above 127 intact, which the classic locale's conversion would not.
class ByteCtype : public std::ctype<wchar_t> {
protected:
    wchar_t do_widen(char c) const override { return static_cast<unsigned char>(c); }

    const char* do_widen(const char* low, const char* high, wchar_t* to) const override
    {
        for (; low != high; ++low, ++to) *to = do_widen(*low);
        return high;
    }

    char do_narrow(wchar_t c, char fallback) const override
    {
        return c >= 0 && c <= 0xFF ? static_cast<char>(static_cast<unsigned char>(c)) : fallback;
    }

    const wchar_t* do_narrow(const wchar_t* low, const wchar_t* high, char fallback, char* to) const override
    {
        for (; low != high; ++low, ++to) *to = do_narrow(*low, fallback);
        return high;
    }
};

// Classic number formatting regardless of the process's global locale.
std::locale archiveLocale()
{
    return std::locale(std::locale::classic(), new ByteCtype);
}

std::wstring fileHeader()
{
    const std::string signature = archive::BOOST_ARCHIVE_SIGNATURE();
    return std::to_wstring(signature.size()) + L" " + std::wstring(signature.begin(), signature.end()) +
           L" " + std::to_wstring(FileLibraryVersion) + L" ";
}

std::wstring archiveText(const RendererSettings& settings)
{
    std::wostringstream stream;
    stream.imbue(archiveLocale());
    // Boost would write its own library version in the header, so the header
    // is written here and the archive skips it.
    stream << fileHeader();
    archive::text_woarchive output(stream, archive::no_header | archive::no_codecvt);
    output << settings;
    // Taken before the archive's destructor appends its closing line break,
    // which the file must not contain.
    return stream.str();
}

// One 16-bit little-endian code unit per character, without byte-order mark.
std::string encodeUtf16Le(const std::wstring& text)
{
    std::string bytes;
    bytes.reserve(2 * text.size());
    for (wchar_t c : text) {
        const auto unit = static_cast<std::uint32_t>(c);
        VLR_ASSERT(unit <= 0xFFFF);
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

std::wstring decodeUtf16Le(const std::string& bytes, const std::string& path)
{
    if (bytes.size() % 2 != 0)
        throw archive::archive_exception(archive::archive_exception::input_stream_error, path.c_str());
    std::wstring text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes[i]);
        const auto high = static_cast<unsigned char>(bytes[i + 1]);
        text.push_back(static_cast<wchar_t>(low | (high << 8)));
    }
    return text;
}

std::string readFile(const boost::filesystem::path& path)
{
    std::ifstream file(path.string(), std::ios::binary);
    std::string bytes;
    char buffer[4096];
    // A directory opens but fails on the first read; istream::read turns that
    // into badbit.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
    if (!file.is_open() || file.bad())
        throw archive::archive_exception(archive::archive_exception::input_stream_error,
                                         path.string().c_str());
    return bytes;
}

// Every byte must have reached the file before it may replace the old one:
// a full disk shows only at flush or close.
void writeFile(const boost::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file(path.string(), std::ios::binary | std::ios::trunc);
    if (!file.is_open())
        throw archive::archive_exception(archive::archive_exception::output_stream_error,
                                         path.string().c_str());
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.flush();
    file.close();
    if (file.fail())
        throw archive::archive_exception(archive::archive_exception::output_stream_error,
                                         path.string().c_str());
}

void requireFiniteEpsilon(const RendererSettings& settings, const char* what)
{
    if (!std::isfinite(settings.rayCastEpsilon))
        throw std::domain_error(std::string(what) + ": ray epsilon is not a finite number");
}

}  // namespace

std::pair<RendererSettings, bool> loadRendererSettings(const std::wstring& path)
{
    RendererSettings settings(16, 0.02, 8, 800, 600, std::string());
    const boost::filesystem::path file(toUtf8(path));
    if (boost::filesystem::status(file).type() == boost::filesystem::file_not_found) return {settings, false};

    std::wistringstream stream(decodeUtf16Le(readFile(file), file.string()));
    stream.imbue(archiveLocale());
    archive::text_wiarchive input(stream, archive::no_codecvt);
    if (input.get_library_version() > archive::library_version_type(FileLibraryVersion))
        throw archive::archive_exception(archive::archive_exception::unsupported_version);
    input >> settings;
    // A narrow string reads its characters unchecked: a file cut inside it
    // shows only in the stream state.
    if (stream.fail())
        throw archive::archive_exception(archive::archive_exception::input_stream_error,
                                         file.string().c_str());
    requireFiniteEpsilon(settings, "loadRendererSettings");
    return {settings, true};
}

void saveRendererSettings(const std::wstring& path, const RendererSettings& settings)
{
    requireFiniteEpsilon(settings, "saveRendererSettings");
    const std::string bytes = encodeUtf16Le(archiveText(settings));
    const boost::filesystem::path file(toUtf8(path));
    const boost::filesystem::path temporary(toUtf8(path + L"_"));
    writeFile(temporary, bytes);
    boost::filesystem::rename(temporary, file);
}

}  // namespace vlr
