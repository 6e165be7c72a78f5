// Queries on the SDK stand-in's call log (see vlrsdk/vlr_testing.h for the
// line format and for switching the log on).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/CallLine.h"
#include "vlrsdk/vlr_testing.h"

namespace test_support {

// Every line of the log, in call order.
inline std::vector<std::string> sdkCalls()
{
    std::vector<std::string> calls;
    const std::size_t count = vlrTestCallCount();
    for (std::size_t i = 0; i < count; ++i) {
        std::string line(vlrTestCallAt(i, nullptr, 0) + 1, '\0');
        vlrTestCallAt(i, line.data(), line.size());
        line.resize(line.size() - 1);
        calls.push_back(std::move(line));
    }
    return calls;
}

inline std::vector<std::string> sdkCallNames()
{
    std::vector<std::string> names;
    for (const std::string& call : sdkCalls()) names.push_back(callName(call));
    return names;
}

inline std::size_t countSdkCalls(const std::string& name)
{
    const auto names = sdkCallNames();
    return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
}

// The calls whose name is one of `names`, in log order.
inline std::vector<std::string> sdkCallsNamed(const std::vector<std::string>& names)
{
    std::vector<std::string> selected;
    for (const std::string& call : sdkCalls())
        if (std::find(names.begin(), names.end(), callName(call)) != names.end()) selected.push_back(call);
    return selected;
}

// The calls that made objects ("out" as last argument), in log order; the
// stand-in numbers objects "#1", "#2", ... in that order after a reset.
inline std::vector<std::string> sdkCreationCalls()
{
    std::vector<std::string> made;
    for (const std::string& call : sdkCalls()) {
        if (call.find("GetInfo") != std::string::npos) continue;
        if (call.size() >= 6 && call.compare(call.size() - 6, 6, ", out)") == 0) made.push_back(call);
    }
    return made;
}

}  // namespace test_support
