// Radiance HDR (.hdr) pixel data checked before it is decoded: stb_image's
// run-length decoder spins forever on a run of length zero, which is also
// what it reads past the end of a truncated file.
#pragma once

#include <cstddef>

namespace vlrsdk {

class HdrScanlines {
public:
    // True when the file's pixel data holds every scanline of a width x
    // height image as stb_image will read it: no run or dump of length zero,
    // no run past the end of a scanline and no end before the last byte
    // needed. `file` is the whole file, header included.
    static bool complete(const unsigned char* file, size_t size, int width, int height);
};

}  // namespace vlrsdk
