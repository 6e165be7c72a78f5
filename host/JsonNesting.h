// How deeply a JSON text nests arrays and objects, found by a scan that
// needs no stack: the glTF reader's parser and the models it builds recurse
// once per level, so a text nested deeper than the host allows is refused
// before it is parsed.
#pragma once

#include <cstddef>
#include <string_view>

namespace vlr_host {

// The deepest nesting of arrays and objects in the text (0 for a bare
// value), counted up to `limit + 1`: any deeper text returns limit + 1.
// Brackets inside strings do not count.
std::size_t jsonNestingDepth(std::string_view text, std::size_t limit);

}  // namespace vlr_host
