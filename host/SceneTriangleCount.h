// The triangles of the host's scene told from a glTF file's JSON alone,
// before the reader loads a buffer: a model beyond the limit is refused
// without reading its data, which would take minutes and gigabytes. Every
// use of a mesh is counted, by nodes and by GPU instances.
#pragma once

#include <cstddef>
#include <string_view>

#include "HostError.h"

namespace vlr_host {

// The triangles the scene building will make of the file's scene, from its
// accessors' counts, as the scene building counts them; counting stops
// beyond kMostTriangles (at most kMostTriangles + 1 is returned). What the
// reader or the scene building refuses as malformed counts nothing here,
// to be refused there with its own message.
std::size_t sceneTriangleCount(std::string_view json);

// A model that expands to more than kMostTriangles triangles.
HostError tooManyTriangles();

}  // namespace vlr_host
