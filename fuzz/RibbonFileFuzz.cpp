// Fuzz target: the host stand-in's reading of an application's ribbon definition file
// ("lumora_ribbonui.rbn"). A refusal (the host's HostError, which the host call turns into its status) is the
// expected end of bad input; any other exception, a crash, a sanitizer report, a hang or a runaway allocation
// is a finding.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>

#include "call/HostError.h"
#include "commands/RibbonFile.h"

namespace {

class Scratch {
public:
    Scratch()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vlr-ribbon-file-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        m_folder = pattern;
    }
    ~Scratch()
    {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    std::filesystem::path file() const { return m_folder / "lumora_ribbonui.rbn"; }

private:
    std::filesystem::path m_folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Scratch scratch;
    {
        std::ofstream file(scratch.file(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        const protk::RibbonFile read(scratch.file());
    } catch (const protk::HostError&) {
        // Refused with the host status the application gets.
    } catch (const std::exception& e) {
        std::fprintf(stderr, "RibbonFileFuzz: unexpected exception: %s\n", e.what());
        std::abort();
    }
    return 0;
}
