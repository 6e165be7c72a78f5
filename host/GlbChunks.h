// The layout of a binary glTF (.glb) file, checked against the file's size
// before the glTF reader is given it: the reader trusts the lengths the
// file claims.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vlr_host {

struct GlbChunks {
    // The container's length as its header states it; what the file holds
    // beyond it is not part of the model.
    std::size_t length = 0;
    std::string_view json;

    // Throws HostError (BadInput) saying which length does not fit.
    static GlbChunks of(const std::vector<unsigned char>& file);
};

}  // namespace vlr_host
