// Fuzz target: the per-user settings reader (vlr::loadRendererSettings) on
// any content of "settings.txt". A file that is not a complete settings
// archive throws, which the add-in logs; a crash, a sanitizer report, a hang
// or a runaway allocation is a finding.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>

#include "vlr/RendererSettings.h"

namespace {

class Scratch {
public:
    Scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vlr-settings-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        m_folder = pattern;
    }
    ~Scratch()
    {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    std::filesystem::path settings() const { return m_folder / "settings.txt"; }

private:
    std::filesystem::path m_folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Scratch scratch;
    {
        std::ofstream file(scratch.settings(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        vlr::loadRendererSettings(scratch.settings().wstring());
    } catch (const std::exception&) {
        // Not a settings archive: the add-in logs it and keeps its defaults.
    }
    return 0;
}
