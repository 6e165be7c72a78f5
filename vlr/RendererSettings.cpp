#include "vlr/RendererSettings.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/basic_archive.hpp>
#include <boost/archive/text_wiarchive.hpp>
#include <boost/archive/text_woarchive.hpp>
#include <boost/filesystem.hpp>
#include <boost/serialization/string.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "vlr/Assert.h"
#include "vlr/LinkEnd.h"
#include "vlr/SaveLock.h"
#include "vlr/SaveTarget.h"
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

// The longest path a cache folder can have (the longest Windows path), and
// so the largest file a settings record can fill: every other token takes
// far less than the allowance beside the path, two bytes a character.
constexpr std::size_t MaxCachePathBytes = 32767;
constexpr std::size_t MaxFileBytes = 2 * (MaxCachePathBytes + 512);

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

[[noreturn]] void refuse(const boost::filesystem::path& path, const char* reason)
{
    throw archive::archive_exception(archive::archive_exception::input_stream_error, path.string().c_str(),
                                     reason);
}

// Only a regular file of at most the size a record can take is read: a
// named pipe would block the read, a device or a huge file never end it.
std::string readFile(const boost::filesystem::path& path)
{
    if (boost::filesystem::status(path).type() != boost::filesystem::regular_file)
        refuse(path, "not a regular file");
    if (boost::filesystem::file_size(path) > MaxFileBytes) refuse(path, "larger than a settings record");
    std::ifstream file(path.string(), std::ios::binary);
    // One byte more than allowed tells a file that grew meanwhile.
    std::string bytes(MaxFileBytes + 1, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file.is_open() || file.bad()) refuse(path, "cannot be read");
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (bytes.size() > MaxFileBytes) refuse(path, "larger than a settings record");
    return bytes;
}

// Walks the record's tokens as the archive will read them, so that what the
// archive would misread is refused first: a sign on an unsigned number (the
// archive reads "-800" as 4294966496), a string length beyond what the file
// holds (which it would allocate and read character by character), anything
// after the last token, and a cache path longer than any path can be.
class RecordCheck {
public:
    RecordCheck(const std::wstring& text, const boost::filesystem::path& path) : m_text(text), m_path(path) {}

    void run()
    {
        string("signature");
        unsignedNumber("library version");
        unsignedNumber("tracking flag");
        unsignedNumber("class version");
        unsignedNumber("creation flags");
        token("ray epsilon");
        unsignedNumber("maximum ray bounces");
        unsignedNumber("width");
        unsignedNumber("height");
        if (string("shader cache path") > MaxCachePathBytes) refuse(m_path, "shader cache path too long");
        unsignedNumber("preview flag");
        unsignedNumber("texture compression flag");
        skipSpace();
        if (m_position != m_text.size()) refuse(m_path, "characters after the record");
    }

private:
    static bool isSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

    void skipSpace()
    {
        while (m_position < m_text.size() && isSpace(m_text[m_position])) ++m_position;
    }

    std::wstring_view token(const char* what)
    {
        skipSpace();
        const std::size_t start = m_position;
        while (m_position < m_text.size() && !isSpace(m_text[m_position])) ++m_position;
        if (m_position == start) refuse(m_path, (std::string("ends before the ") + what).c_str());
        return std::wstring_view(m_text).substr(start, m_position - start);
    }

    std::uint64_t unsignedNumber(const char* what)
    {
        const std::wstring_view digits = token(what);
        std::uint64_t value = 0;
        for (wchar_t c : digits) {
            if (c < L'0' || c > L'9' || value > 0xFFFFFFFFull)
                refuse(m_path, (std::string(what) + " is not an unsigned 32-bit number").c_str());
            value = value * 10 + static_cast<std::uint64_t>(c - L'0');
        }
        if (value > 0xFFFFFFFFull)
            refuse(m_path, (std::string(what) + " is not an unsigned 32-bit number").c_str());
        return value;
    }

    // A length, one separating character and that many characters.
    std::uint64_t string(const char* what)
    {
        const std::uint64_t length = unsignedNumber(what);
        if (length + 1 > m_text.size() - m_position)
            refuse(m_path, (std::string(what) + " runs past the end of the file").c_str());
        m_position += static_cast<std::size_t>(length) + 1;
        return length;
    }

    const std::wstring& m_text;
    const boost::filesystem::path& m_path;
    std::size_t m_position = 0;
};

std::string errorText(int error)
{
    return std::generic_category().message(error);
}

[[noreturn]] void refuseOutput(const boost::filesystem::path& path, const std::string& reason)
{
    throw archive::archive_exception(archive::archive_exception::output_stream_error, path.string().c_str(),
                                     reason.c_str());
}

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode)) return "a folder, not a regular file";
    if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
    if (S_ISCHR(mode)) return "a character device, not a regular file";
    if (S_ISBLK(mode)) return "a block device, not a regular file";
    if (S_ISSOCK(mode)) return "a socket, not a regular file";
    if (S_ISLNK(mode)) return "a symbolic link, not a regular file";
    return "not a regular file";
}

// The folder of the file that a save replaces, open, so that the temporary
// file is made and moved relative to it: a path near PATH_MAX still works.
class OpenFolder {
public:
    explicit OpenFolder(const boost::filesystem::path& file)
    {
        const boost::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
        m_fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0) refuseOutput(file, errorText(errno));
    }
    ~OpenFolder() { ::close(m_fd); }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

// The temporary file beside `name` in the folder, made afresh: the
// documented name + "_" (a regular file left there by an earlier failed
// save is removed first: unlinking it never touches another link's bytes,
// and under the save lock it is no other save's live file; anything else
// there is refused), or, where that name would be too long, a short one of
// its own. Returns the descriptor and sets `temporary`.
int createTemporary(const OpenFolder& folder, const std::string& name, const boost::filesystem::path& file,
                    mode_t mode, std::string& temporary)
{
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    if (name.size() < NAME_MAX) {
        temporary = name + "_";
        struct stat leftover {};
        if (::fstatat(folder.fd(), temporary.c_str(), &leftover, AT_SYMLINK_NOFOLLOW) == 0) {
            if (!S_ISREG(leftover.st_mode)) refuseOutput(file.string() + "_", kindOf(leftover.st_mode));
            if (::unlinkat(folder.fd(), temporary.c_str(), 0) != 0 && errno != ENOENT)
                refuseOutput(file.string() + "_", errorText(errno));
        }
        const int fd = ::openat(folder.fd(), temporary.c_str(), kFlags, mode);
        if (fd < 0) refuseOutput(file.string() + "_", errorText(errno));
        return fd;
    }
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = "settings." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        const int fd = ::openat(folder.fd(), temporary.c_str(), kFlags, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) refuseOutput(file, "no temporary file beside it: " + errorText(errno));
    }
    refuseOutput(file, "no free temporary file name beside it");
}

// Writes the bytes to a new temporary file beside `file` and moves it over
// `file`. Every byte must have reached the disk before the file may replace
// the old one: a full disk shows only at a write, fsync or close. A replaced
// file keeps its permission bits, and its owner and group where the process
// may set them. Saves from other processes wait their turn: the old file's
// mode is read, and the temporary made and moved, under one lock.
void replaceFile(const boost::filesystem::path& file, const std::string& bytes)
{
    const OpenFolder folder(file);
    const std::string name = file.filename().string();
    const SaveLock lock(folder.fd(), name, file);
    struct stat old {};
    const bool replacing =
        ::fstatat(folder.fd(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
    std::string temporary;
    // Private until it has the old file's bits, never readable by more.
    const int fd = createTemporary(folder, name, file, replacing ? 0600 : 0666, temporary);
    int error = 0;
    if (replacing) {
        // The owner first: a change of owner cuts the set-ID bits.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, uid_t(-1), old.st_gid) != 0) {
            // Not ours to give: the file belongs to the saving account.
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0) error = errno;
    }
    for (std::size_t done = 0; error == 0 && done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno != EINTR) error = errno;
        if (written == 0) error = EIO;
        if (written > 0) done += static_cast<std::size_t>(written);
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        // A cut file is of no use to anyone, and on a full disk it holds space.
        ::unlinkat(folder.fd(), temporary.c_str(), 0);
        refuseOutput(file.parent_path() / temporary, errorText(error));
    }
    if (::renameat(folder.fd(), temporary.c_str(), folder.fd(), name.c_str()) != 0) {
        const boost::system::error_code cause(errno, boost::system::system_category());
        // The whole file stays beside the old one under the documented name
        // (the next save replaces it); a name of its own would stay for ever.
        if (temporary != name + "_") ::unlinkat(folder.fd(), temporary.c_str(), 0);
        throw boost::filesystem::filesystem_error("rename", file.parent_path() / temporary, file, cause);
    }
}

// The file a save replaces: the path itself or, for a symbolic link, the
// file the link leads to, made where it is missing. Where that file cannot be
// made in its folder (a folder missing or not writable, a chain of links
// that cannot be followed), the link itself is replaced, as a rename over it
// does. A folder, FIFO or device, at the path or behind a link, refuses the
// save.
boost::filesystem::path fileToReplace(const boost::filesystem::path& given)
{
    const SaveTarget target(given);
    boost::system::error_code error;
    if (!boost::filesystem::is_symlink(boost::filesystem::symlink_status(given, error))) {
        if (!target.refusal().empty()) refuseOutput(given, target.refusal());
        return target.file();
    }
    const LinkEnd end(given);
    if (end.file().empty()) return given;
    switch (boost::filesystem::symlink_status(end.file(), error).type()) {
    case boost::filesystem::regular_file:
        if (!target.refusal().empty()) refuseOutput(given, target.refusal());
        return end.writable() ? target.file() : given;
    case boost::filesystem::file_not_found: return end.writable() ? end.file() : given;
    case boost::filesystem::status_error: return given;
    default: refuseOutput(given, target.refusal());
    }
}

void requireFiniteEpsilon(const RendererSettings& settings, const char* what)
{
    if (!std::isfinite(settings.rayCastEpsilon))
        throw std::domain_error(std::string(what) + ": ray epsilon is not a finite number");
}

// What the loader would refuse is not written either.
void requireStorablePath(const RendererSettings& settings)
{
    if (settings.shaderCachePath.size() > MaxCachePathBytes)
        throw std::length_error("saveRendererSettings: shader cache path too long");
}

}  // namespace

std::pair<RendererSettings, bool> loadRendererSettings(const std::wstring& path)
{
    RendererSettings settings(16, 0.02, 8, 800, 600, std::string());
    const boost::filesystem::path file(toUtf8(path));
    if (boost::filesystem::status(file).type() == boost::filesystem::file_not_found) return {settings, false};

    const std::wstring text = decodeUtf16Le(readFile(file), file.string());
    RecordCheck(text, file).run();
    std::wistringstream stream(text);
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
    requireStorablePath(settings);
    const std::string bytes = encodeUtf16Le(archiveText(settings));
    // A link stays and the file it leads to is replaced: the temporary goes
    // beside that file, so the move stays within one folder.
    replaceFile(fileToReplace(boost::filesystem::path(toUtf8(path))), bytes);
}

}  // namespace vlr
