// An image made from pixels or read from a file. Its texels are immutable
// and shared with the renderer and the glTF exporter.
#pragma once

#include <cstddef>
#include <memory>

#include "Object.h"
#include "trace/TraceScene.h"
#include "vlrsdk/vlr.h"

namespace vlrsdk {

class Image : public Object {
public:
    // Larger images (8192 x 8192 pixels) are refused with
    // VLR_ERROR_OUT_OF_SYSTEM_MEMORY before anything is decoded: it keeps an
    // image's texels within 256 MB (8-bit) or 1 GB (float).
    static constexpr size_t kMaxPixels = size_t(1) << 26;

    Image(std::shared_ptr<ContextLock> lock, trace::ImagePtr texels);

    // From caller memory: 3 or 4 components of 8-bit unsigned (sRGB-encoded)
    // or 32-bit float (linear) values, depth 1; row pitch 0 means packed.
    // 8-bit values are kept as bytes.
    static trace::ImagePtr decodePixels(vlr_image_format format, const vlr_image_desc& desc,
                                        const void* data);
    // PNG, JPEG, BMP (kept as 8-bit, sRGB-encoded bytes) or HDR (linear
    // floats) through stb_image, read from a regular file only. A file that
    // is missing or not a regular file is VLR_ERROR_IO_ERROR; one whose
    // header claims more than kMaxPixels VLR_ERROR_OUT_OF_SYSTEM_MEMORY; an
    // undecodable, truncated or damaged one VLR_ERROR_INVALID_IMAGE.
    static trace::ImagePtr readFile(const char* path);

    const trace::ImagePtr& texels() const { return m_texels; }

private:
    trace::ImagePtr m_texels;
};

}  // namespace vlrsdk
