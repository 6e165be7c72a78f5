// vlr_host: a headless stand-in for the CAD host that loads the render
// add-in, shows it a glTF model in a graphics window and lets it render the
// model to a PNG in batch mode.
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "HostError.h"
#include "HostOptions.h"
#include "QuotedWord.h"
#include "SessionProcess.h"

namespace {

// The add-in is built into the lib folder beside the program's bin folder.
std::filesystem::path defaultAddInPath()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return program.parent_path().parent_path() / "lib" / "vlr_creo.so";
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace vlr_host;
    // Under a file-size limit (ulimit -f) a write past it must fail with
    // EFBIG, so that the save fails and keeps the old file, rather than end
    // the program by SIGXFSZ with a temporary file left behind. The session
    // process inherits this.
    ::signal(SIGXFSZ, SIG_IGN);
    try {
        const HostOptions options = HostOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::cout << usageText();
            return 0;
        }
        const std::filesystem::path addIn =
            options.addInPath.empty() ? defaultAddInPath() : options.addInPath;
        return runSessionProcess(options, addIn);
    } catch (const HostError& e) {
        std::cerr << "vlr_host: " << shownLines(e.what());
        if (e.status() == ExitStatus::BadInput) std::cerr << "(vlr_host --help lists the options)\n";
        return static_cast<int>(e.status());
    } catch (const std::exception& e) {
        std::cerr << "vlr_host: unexpected error: " << shownLines(e.what());
        return static_cast<int>(ExitStatus::Crashed);
    }
}
