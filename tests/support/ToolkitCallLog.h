// Queries on the toolkit stand-in's call log (protk_testing/ProHostTesting.h
// gives the line format, "name(arg, arg, ...)").
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "creo_host/Host.h"
#include "tests/support/CallLine.h"

namespace test_support {

// Every call since the last reset or clear, in call order.
inline std::vector<std::string> toolkitCalls()
{
    return creo_host::callLog();
}

inline std::vector<std::string> toolkitCallNames()
{
    std::vector<std::string> names;
    for (const std::string& call : toolkitCalls()) names.push_back(callName(call));
    return names;
}

inline std::size_t countToolkitCalls(const std::string& name)
{
    const auto names = toolkitCallNames();
    return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
}

// The calls whose name is one of `names`, in log order.
inline std::vector<std::string> toolkitCallsNamed(const std::vector<std::string>& names)
{
    std::vector<std::string> selected;
    for (const std::string& call : toolkitCalls())
        if (std::find(names.begin(), names.end(), callName(call)) != names.end()) selected.push_back(call);
    return selected;
}

}  // namespace test_support
