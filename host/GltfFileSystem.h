// The file access the glTF reader gets for the buffers and images a model
// names: only regular files of bounded size are read (see RegularFile.h),
// and nothing is written.
#pragma once

#include <tiny_gltf.h>

namespace vlr_host {

tinygltf::FsCallbacks boundedFileSystem();

}  // namespace vlr_host
