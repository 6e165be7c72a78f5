// One line of a stand-in's call log, "name(arg, arg, ...)", taken apart.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace test_support {

inline std::string callName(const std::string& call)
{
    return call.substr(0, call.find('('));
}

// The arguments split at ", " (enough for calls without matrices, lists or
// strings holding the separator).
inline std::vector<std::string> callArguments(const std::string& call)
{
    std::vector<std::string> arguments;
    const std::size_t open = call.find('(');
    if (open == std::string::npos || call.size() < open + 2) return arguments;
    const std::string rest = call.substr(open + 1, call.size() - open - 2);
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = rest.find(", ", start);
        arguments.push_back(rest.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 2;
    }
    return arguments;
}

}  // namespace test_support
