#include "SharedLibraryFile.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vlr_host {

namespace {

// Bytes looked at to tell text from other data.
constexpr std::size_t kSampleBytes = 512;

// A regular file open for reading at given offsets; invalid where it cannot
// be opened or is not a regular file (never opened to block, as a FIFO
// would).
class OpenFile {
public:
    explicit OpenFile(const std::filesystem::path& path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK))
    {
        struct stat status {};
        if (m_fd >= 0 && ::fstat(m_fd, &status) == 0 && S_ISREG(status.st_mode))
            m_size = static_cast<std::uint64_t>(status.st_size);
        else
            m_valid = false;
    }
    ~OpenFile()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool valid() const { return m_valid; }
    std::uint64_t size() const { return m_size; }

    // Up to `size` bytes from `offset`; the count read.
    std::size_t readSome(std::uint64_t offset, void* into, std::size_t size) const
    {
        std::size_t done = 0;
        while (done < size && offset + done < m_size) {
            const ssize_t got = ::pread(m_fd, static_cast<char*>(into) + done, size - done,
                                        static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    bool read(std::uint64_t offset, void* into, std::size_t size) const
    {
        return offset <= m_size && size <= m_size - offset && readSome(offset, into, size) == size;
    }

private:
    int m_fd;
    bool m_valid = true;
    std::uint64_t m_size = 0;
};

std::string kindOf(std::filesystem::file_type type)
{
    switch (type) {
    case std::filesystem::file_type::directory: return "a folder";
    case std::filesystem::file_type::fifo: return "a FIFO";
    case std::filesystem::file_type::character: return "a character device";
    case std::filesystem::file_type::block: return "a block device";
    case std::filesystem::file_type::socket: return "a socket";
    default: return "not a regular file";
    }
}

// Text in any ASCII-based encoding: no control bytes but white space.
bool looksLikeText(const unsigned char* bytes, std::size_t size)
{
    return std::all_of(bytes, bytes + size, [](unsigned char byte) {
        return (byte >= 0x20 && byte != 0x7f) || byte == '\t' || byte == '\n' || byte == '\v' ||
               byte == '\f' || byte == '\r';
    });
}

std::string machineName(std::uint16_t machine)
{
    switch (machine) {
    case EM_386: return "x86";
    case EM_X86_64: return "x86-64";
    case EM_ARM: return "ARM";
    case EM_AARCH64: return "AArch64";
    case EM_RISCV: return "RISC-V";
    case EM_PPC: return "PowerPC";
    case EM_PPC64: return "PowerPC 64";
    case EM_S390: return "S/390";
    case EM_MIPS: return "MIPS";
    default: return "machine " + std::to_string(machine);
    }
}

// The machine this program was built for, from its own ELF header.
std::optional<std::uint16_t> ownMachine()
{
    const OpenFile self("/proc/self/exe");
    ElfW(Ehdr) header{};
    if (!self.valid() || !self.read(0, &header, sizeof header)) return std::nullopt;
    return header.e_machine;
}

// A program built position-independent is an ELF shared object too; its
// dynamic section's flags tell it from a library, as they tell the loader.
bool positionIndependentExecutable(const OpenFile& file)
{
    ElfW(Ehdr) header{};
    if (!file.read(0, &header, sizeof header) || header.e_phentsize != sizeof(ElfW(Phdr))) return false;
    for (std::uint64_t i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        if (!file.read(header.e_phoff + i * sizeof segment, &segment, sizeof segment)) return false;
        if (segment.p_type != PT_DYNAMIC) continue;
        // Read a block of entries at a time; the file's end bounds a
        // segment that claims more.
        std::array<ElfW(Dyn), 256> entries{};
        const std::uint64_t end = std::min<std::uint64_t>(segment.p_offset + segment.p_filesz, file.size());
        for (std::uint64_t offset = segment.p_offset; offset < end; offset += sizeof entries) {
            const std::size_t count =
                file.readSome(offset, entries.data(), sizeof entries) / sizeof entries[0];
            if (count == 0) return false;
            for (std::size_t k = 0; k < count; ++k) {
                if (entries[k].d_tag == DT_NULL) return false;
                if (entries[k].d_tag == DT_FLAGS_1 && (entries[k].d_un.d_val & DF_1_PIE) != 0) return true;
            }
        }
        return false;
    }
    return false;
}

// Where a library's contents end, by its ELF header: its program headers,
// the file range of every segment (the loader maps them, and a page mapped
// beyond the file's end raises SIGBUS when touched) and its section
// headers (which lie last). An interrupted copy ends before; none when the
// ELF header itself is cut.
std::optional<std::uint64_t> contentsEnd(const OpenFile& file)
{
    ElfW(Ehdr) header{};
    if (!file.read(0, &header, sizeof header)) return std::nullopt;
    std::uint64_t end = sizeof header;
    const auto reach = [&end](std::uint64_t offset, std::uint64_t size) {
        // Wrapped sums run past any file, as their ranges would.
        end =
            std::max(end, offset + size < offset ? std::numeric_limits<std::uint64_t>::max() : offset + size);
    };
    if (header.e_phnum != 0) reach(header.e_phoff, std::uint64_t{header.e_phnum} * header.e_phentsize);
    if (header.e_shoff != 0) reach(header.e_shoff, std::uint64_t{header.e_shnum} * header.e_shentsize);
    if (end > file.size() || header.e_phentsize != sizeof(ElfW(Phdr))) return end;
    for (std::uint64_t i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        if (!file.read(header.e_phoff + i * sizeof segment, &segment, sizeof segment)) break;
        reach(segment.p_offset, segment.p_filesz);
    }
    return end;
}

std::optional<std::string> notALibraryByContent(const OpenFile& file)
{
    const std::string notALibrary = "not a shared library: ";
    if (file.size() == 0) return notALibrary + "an empty file";
    std::array<unsigned char, kSampleBytes> sample{};
    const std::size_t size = file.readSome(0, sample.data(), sample.size());
    if (size < SELFMAG || std::memcmp(sample.data(), ELFMAG, SELFMAG) != 0) {
        if (size >= 2 && sample[0] == '#' && sample[1] == '!') return notALibrary + "a script";
        if (looksLikeText(sample.data(), size)) return notALibrary + "a text file";
        return notALibrary + "neither an ELF file nor text";
    }
    // e_type and e_machine follow the identification in either class.
    if (size < EI_NIDENT + 4) return notALibrary + "a truncated ELF file";
    constexpr unsigned char kOwnOrder =
        std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    const bool ownOrder = sample[EI_DATA] == kOwnOrder;
    const auto half = [&](std::size_t at) {
        const unsigned first = sample[at], second = sample[at + 1];
        return static_cast<std::uint16_t>((sample[EI_DATA] == ELFDATA2LSB) ? first | second << 8
                                                                           : first << 8 | second);
    };
    const std::uint16_t type = half(EI_NIDENT);
    switch (type) {
    case ET_REL: return notALibrary + "an ELF object file (compiled, not linked)";
    case ET_EXEC: return notALibrary + "an ELF executable";
    case ET_CORE: return notALibrary + "an ELF core dump";
    case ET_DYN: break;
    default: return notALibrary + "an ELF file of type " + std::to_string(type);
    }
    constexpr unsigned char kOwnClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    const std::uint16_t machine = half(EI_NIDENT + 2);
    const std::optional<std::uint16_t> own = ownMachine();
    if (sample[EI_CLASS] != kOwnClass || !ownOrder || (own && machine != *own))
        return "a shared library for another machine: " +
               std::string(sample[EI_CLASS] == ELFCLASS32 ? "32-bit " : "64-bit ") + machineName(machine) +
               (sample[EI_DATA] == ELFDATA2MSB ? ", big-endian" : "");
    if (positionIndependentExecutable(file)) return notALibrary + "an ELF executable";
    const std::optional<std::uint64_t> end = contentsEnd(file);
    if (!end) return notALibrary + "a truncated ELF file";
    if (*end > file.size())
        return "a truncated shared library: its contents run to byte " + std::to_string(*end) +
               ", but the file holds only " + std::to_string(file.size());
    return std::nullopt;
}

}  // namespace

std::optional<std::string> notASharedLibrary(const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) return "no such file";
    if (status.type() == std::filesystem::file_type::none) return std::nullopt;
    if (status.type() != std::filesystem::file_type::regular)
        return "not a shared library: " + kindOf(status.type());
    const OpenFile open(file);
    if (!open.valid()) return std::nullopt;
    return notALibraryByContent(open);
}

}  // namespace vlr_host
