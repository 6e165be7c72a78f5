// Fuzz target: the host stand-in's reading of an application's message file ("msg_user.txt"). A refusal (the
// host's HostError, which the host call turns into its status) is the expected end of bad input; any other
// exception, a crash, a sanitizer report, a hang or a runaway allocation is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "ScratchFile.h"
#include "call/HostError.h"
#include "commands/MessageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFile scratch("vlr-message-file-fuzz", "msg_user.txt");
    const std::filesystem::path& file = scratch.write(data, size);
    try {
        const protk::MessageFile read(file);
    } catch (const protk::HostError&) {
        // Refused with the host status the application gets.
    } catch (const std::exception& e) {
        std::fprintf(stderr, "MessageFileFuzz: unexpected exception: %s\n", e.what());
        std::abort();
    }
    return 0;
}
