// Fuzz target: the host program's reading of a UI script (--ui-script) into
// the user operations it answers with. A refusal (HostError) naming the
// line is the expected end of bad input; any other exception, a crash, a
// sanitizer report, a hang or a runaway allocation is a finding.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>

#include "HostError.h"
#include "UiScript.h"

namespace {

class Scratch {
public:
    Scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vlr-ui-script-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        m_folder = pattern;
    }
    ~Scratch()
    {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    std::filesystem::path script() const { return m_folder / "answers.txt"; }

private:
    std::filesystem::path m_folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Scratch scratch;
    {
        std::ofstream file(scratch.script(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        vlr_host::UiScript::load(scratch.script());
    } catch (const vlr_host::HostError&) {
        // Refused with the file and line: what the program does with a bad script.
    } catch (const std::exception& e) {
        std::fprintf(stderr, "UiScriptFuzz: unexpected exception: %s\n", e.what());
        std::abort();
    }
    return 0;
}
