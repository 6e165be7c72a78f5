// An image made from pixels or read from a file. Its texels are immutable
// and shared with the renderer and the glTF exporter.
#pragma once

#include <memory>

#include "Object.h"
#include "trace/TraceScene.h"
#include "vlrsdk/vlr.h"

namespace vlrsdk {

class Image : public Object {
public:
    Image(std::shared_ptr<ContextLock> lock, trace::ImagePtr texels);

    // From caller memory: 3 or 4 components of 8-bit unsigned (sRGB-encoded)
    // or 32-bit float (linear) values, depth 1; row pitch 0 means packed.
    static trace::ImagePtr decodePixels(vlr_image_format format, const vlr_image_desc& desc,
                                        const void* data);
    // PNG, JPEG, BMP (8-bit, sRGB-encoded) or HDR (linear) through stb_image.
    // A missing file is VLR_ERROR_IO_ERROR, an undecodable one
    // VLR_ERROR_INVALID_IMAGE.
    static trace::ImagePtr readFile(const char* path);

    const trace::ImagePtr& texels() const { return m_texels; }

private:
    trace::ImagePtr m_texels;
};

}  // namespace vlrsdk
