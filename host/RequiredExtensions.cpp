/*
 * Takes only the extensionsRequired member from the root with jsonRootMembers and parses it on its
 * own. It then checks that the member is an array of non-empty strings, and throws BadInput naming
 * the entry's index and kind otherwise.
 */
#include "RequiredExtensions.h"

#include <nlohmann/json.hpp>

#include "HostError.h"
#include "JsonRootMembers.h"

namespace vlr_host {

namespace {

constexpr const char* kMember = "extensionsRequired";

std::string kindOf(const nlohmann::json& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::string:
        // An empty string is named apart, because it is refused as an entry even though it is a
        // string.
        return value.get_ref<const std::string&>().empty() ? "an empty string" : "a string";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array";
    // Every remaining type falls here, so integers, unsigned integers and floats all read as a
    // number.
    default: return "a number";
    }
}

HostError malformed(const std::string& what)
{
    return HostError(ExitStatus::BadInput, "malformed model: " + what);
}

}  // namespace

std::vector<std::string> requiredExtensions(std::string_view json)
{
    std::vector<std::string> names;
    const auto members = jsonRootMembers(json, {kMember});
    const auto member = members.find(kMember);
    // A missing member means nothing is required.
    if (member == members.end()) return names;
    const nlohmann::json list =
        nlohmann::json::parse(member->second.begin(), member->second.end(), nullptr, false);
    // Parsing runs without exceptions; text that does not parse gives no names and leaves the
    // error to the glTF reader.
    if (list.is_discarded()) return names;
    if (!list.is_array())
        throw malformed(std::string(kMember) + " is " + kindOf(list) + ", not an array of extension names");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& entry = list[i];
        // For example, ["KHR_x", 3] throws "extensionsRequired[1] is a number, not an extension
        // name".
        if (!entry.is_string() || entry.get_ref<const std::string&>().empty())
            throw malformed(std::string(kMember) + "[" + std::to_string(i) + "] is " + kindOf(entry) +
                            ", not an extension name");
        names.push_back(entry.get<std::string>());
    }
    return names;
}

}  // namespace vlr_host
