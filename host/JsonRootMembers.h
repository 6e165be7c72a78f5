// Members of a JSON text's root object, found by a scan like the nesting
// check's rather than by a parse: a model's data URIs can make its JSON
// hundreds of megabytes, which a parse would take seconds over.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vlr_host {

// The text of each named member of the root object: the last one where a
// name is repeated, as the glTF reader takes it; a key written with escapes
// names what it decodes to. Names that are not members are left out, and
// text whose root is no object has none.
std::map<std::string, std::string_view, std::less<>> jsonRootMembers(
    std::string_view json, const std::vector<std::string_view>& names);

}  // namespace vlr_host
