#include "DescriptorRoom.h"

#include <fcntl.h>
#include <sys/resource.h>

namespace vlr_host {

std::optional<std::string> descriptorShortage()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
    // Only a limit within reach of a run's needs is looked at closely: the
    // open descriptors are counted one by one below it.
    constexpr rlim_t kCountedBelow = 4096;
    if (limit.rlim_cur >= kCountedBelow) return std::nullopt;
    const int limitValue = static_cast<int>(limit.rlim_cur);
    int open = 0;
    for (int descriptor = 0; descriptor < limitValue; ++descriptor)
        if (fcntl(descriptor, F_GETFD) != -1) ++open;
    if (limitValue - open >= kDescriptorsNeeded) return std::nullopt;
    return "too many open files: the limit on open files (ulimit -n) is " + std::to_string(limitValue) +
           " and " + std::to_string(open) + " are open at the start; a run needs " +
           std::to_string(open + kDescriptorsNeeded) + " (" + std::to_string(kDescriptorsNeeded) + " more)";
}

}  // namespace vlr_host
