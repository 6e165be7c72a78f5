// Images and frame buffers.
#include "ApiCall.h"
#include "Context.h"
#include "FrameBuffer.h"
#include "Image.h"
#include "vlrsdk/vlr.h"

using namespace vlrsdk;
using api::apiCall;

namespace {

Registry& registry()
{
    return Registry::instance();
}

// Frame buffers larger than this many pixels are refused up front rather
// than failing in the middle of an allocation.
constexpr size_t kMaxFrameBufferPixels = size_t(1) << 28;

// Looks the context up and publishes the already decoded texels under the context's lock, giving
// the new Image the context's ContextLock. Callers decode first, so only registration happens
// under the lock.
void publishImage(vlr_context context, trace::ImagePtr texels, vlr_image* out)
{
    auto ctx = registry().get<Context>(context, ObjectKind::Context);
    auto guard = ctx->lock();
    api::publish(std::make_shared<Image>(ctx->contextLock(), std::move(texels)), out);
}

}  // namespace

extern "C" {

int vlrContextCreateImage(vlr_context context, vlr_image_format format, const vlr_image_desc* desc,
                          const void* data, vlr_image* out)
{
    return apiCall(
        "vlrContextCreateImage",
        [&] {
            api::requireOut(out);
            require(desc != nullptr, VLR_ERROR_NULLPTR, "null image description");
            // Validates the handle before decoding, so a bad context fails without the copy;
            // publishImage looks it up again.
            registry().get(context, ObjectKind::Context);
            publishImage(context, Image::decodePixels(format, *desc, data), out);
        },
        context, format, desc, data, out);
}

int vlrContextCreateImageFromFile(vlr_context context, const char* path, vlr_image* out)
{
    return apiCall(
        "vlrContextCreateImageFromFile",
        [&] {
            api::requireOut(out);
            // Validates the handle first, so a bad context is reported before the file is opened.
            registry().get(context, ObjectKind::Context);
            // Decoded before the context is locked: a large file must not
            // hold up a render pass.
            publishImage(context, Image::readFile(path), out);
        },
        context, path, out);
}

int vlrContextCreateFrameBuffer(vlr_context context, vlr_image_format format,
                                const vlr_framebuffer_desc* desc, vlr_framebuffer* out)
{
    return apiCall(
        "vlrContextCreateFrameBuffer",
        [&] {
            api::requireOut(out);
            require(desc != nullptr, VLR_ERROR_NULLPTR, "null frame buffer description");
            require(format.num_components == 3 || format.num_components == 4,
                    VLR_ERROR_UNSUPPORTED_IMAGE_FORMAT, "frame buffers have 3 or 4 components");
            require(format.type == VLR_COMPONENT_TYPE_FLOAT32, VLR_ERROR_UNSUPPORTED_IMAGE_FORMAT,
                    "frame buffers hold float32 components");
            // Formed in size_t. For example, 16384 x 16384 = 2^28 pixels is the largest square
            // frame buffer accepted.
            require(size_t(desc->fb_width) * desc->fb_height <= kMaxFrameBufferPixels,
                    VLR_ERROR_OUT_OF_SYSTEM_MEMORY, "frame buffer too large");
            auto ctx = registry().get<Context>(context, ObjectKind::Context);
            auto guard = ctx->lock();
            api::publish(std::make_shared<FrameBuffer>(ctx->contextLock(), int(desc->fb_width),
                                                       int(desc->fb_height), format.num_components),
                         out);
        },
        context, format, desc, out);
}

int vlrFrameBufferGetInfo(vlr_framebuffer frameBuffer, unsigned info, size_t size, void* data,
                          size_t* sizeRet)
{
    return apiCall(
        "vlrFrameBufferGetInfo",
        [&] {
            require(info == VLR_FRAMEBUFFER_DATA, VLR_ERROR_INVALID_PARAMETER,
                    "unknown frame buffer info key");
            auto object = registry().get<FrameBuffer>(frameBuffer, ObjectKind::FrameBuffer);
            auto guard = object->lock();
            // With null data only the needed size is reported, so a caller can ask for the size
            // and then pass a buffer; with data, the count copyData returns is reported. sizeRet
            // may be null.
            const size_t bytes = data ? object->copyData(data, size) : object->dataSize();
            if (sizeRet) *sizeRet = bytes;
        },
        frameBuffer, api::Hex{info}, size, static_cast<const void*>(data), sizeRet);
}

int vlrFrameBufferClear(vlr_framebuffer frameBuffer)
{
    return apiCall(
        "vlrFrameBufferClear",
        [&] {
            auto object = registry().get<FrameBuffer>(frameBuffer, ObjectKind::FrameBuffer);
            auto guard = object->lock();
            object->clear();
        },
        frameBuffer);
}

int vlrFrameBufferSaveToFile(vlr_framebuffer frameBuffer, const char* path)
{
    return apiCall(
        "vlrFrameBufferSaveToFile",
        [&] {
            require(path != nullptr, VLR_ERROR_NULLPTR, "null path");
            auto object = registry().get<FrameBuffer>(frameBuffer, ObjectKind::FrameBuffer);
            // The frame buffer's lock is held for the whole PNG write, so clear and other locked
            // calls on it wait until the file is written.
            auto guard = object->lock();
            object->saveToPng(path);
        },
        frameBuffer, path);
}

}  // extern "C"
