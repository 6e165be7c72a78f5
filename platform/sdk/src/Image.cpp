#include "Image.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <stb_image.h>

#include "StatusError.h"

namespace vlrsdk {

namespace {

// Refuse sizes whose texel array could not reasonably be allocated.
constexpr size_t kMaxPixels = size_t(1) << 28;

std::shared_ptr<trace::Image> newImage(int width, int height, bool srgb)
{
    auto image = std::make_shared<trace::Image>();
    image->width = width;
    image->height = height;
    image->srgb = srgb;
    image->texels.assign(size_t(4) * width * height, 1.f);
    return image;
}

struct StbFree {
    void operator()(void* pixels) const { stbi_image_free(pixels); }
};

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

Image::Image(std::shared_ptr<ContextLock> lock, trace::ImagePtr texels)
    : Object(ObjectKind::Image, std::move(lock)), m_texels(std::move(texels))
{
}

trace::ImagePtr Image::decodePixels(vlr_image_format format, const vlr_image_desc& desc, const void* data)
{
    require(format.num_components == 3 || format.num_components == 4, VLR_ERROR_UNSUPPORTED_IMAGE_FORMAT,
            "images have 3 or 4 components");
    require(format.type == VLR_COMPONENT_TYPE_UINT8 || format.type == VLR_COMPONENT_TYPE_FLOAT32,
            VLR_ERROR_UNSUPPORTED_IMAGE_FORMAT, "component type is uint8 or float32");
    require(desc.image_width > 0 && desc.image_height > 0 && desc.image_depth <= 1, VLR_ERROR_INVALID_IMAGE,
            "image size");
    require(size_t(desc.image_width) * desc.image_height <= kMaxPixels, VLR_ERROR_OUT_OF_SYSTEM_MEMORY,
            "image too large");
    require(data != nullptr, VLR_ERROR_NULLPTR, "null pixel data");

    const int components = format.num_components;
    const bool bytes = format.type == VLR_COMPONENT_TYPE_UINT8;
    const size_t componentSize = bytes ? 1 : sizeof(float);
    const size_t packedPitch = size_t(desc.image_width) * components * componentSize;
    const size_t pitch = desc.image_row_pitch ? desc.image_row_pitch : packedPitch;
    require(pitch >= packedPitch, VLR_ERROR_INVALID_PARAMETER, "row pitch shorter than a row");

    auto image = newImage(int(desc.image_width), int(desc.image_height), bytes);
    const auto* source = static_cast<const unsigned char*>(data);
    for (unsigned y = 0; y < desc.image_height; ++y) {
        const unsigned char* row = source + y * pitch;
        float* texel = &image->texels[size_t(4) * desc.image_width * y];
        for (unsigned x = 0; x < desc.image_width; ++x, texel += 4) {
            for (int c = 0; c < components; ++c) {
                const size_t offset = (size_t(x) * components + c) * componentSize;
                if (bytes) {
                    texel[c] = row[offset] / 255.f;
                } else {
                    std::memcpy(&texel[c], row + offset, sizeof(float));
                }
            }
        }
    }
    return image;
}

trace::ImagePtr Image::readFile(const char* path)
{
    require(path != nullptr, VLR_ERROR_NULLPTR, "null path");
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path, "rb"));
    require(file != nullptr, VLR_ERROR_IO_ERROR, "cannot open image file");

    int width = 0, height = 0, components = 0;
    if (stbi_is_hdr_from_file(file.get())) {
        std::unique_ptr<float, StbFree> pixels(
            stbi_loadf_from_file(file.get(), &width, &height, &components, 4));
        require(pixels != nullptr, VLR_ERROR_INVALID_IMAGE, "undecodable image file");
        require(size_t(width) * height <= kMaxPixels, VLR_ERROR_OUT_OF_SYSTEM_MEMORY, "image too large");
        auto image = newImage(width, height, false);
        std::memcpy(image->texels.data(), pixels.get(), image->texels.size() * sizeof(float));
        return image;
    }

    std::unique_ptr<unsigned char, StbFree> pixels(
        stbi_load_from_file(file.get(), &width, &height, &components, 4));
    require(pixels != nullptr, VLR_ERROR_INVALID_IMAGE, "undecodable image file");
    require(size_t(width) * height <= kMaxPixels, VLR_ERROR_OUT_OF_SYSTEM_MEMORY, "image too large");
    auto image = newImage(width, height, true);
    const unsigned char* source = pixels.get();
    for (float& texel : image->texels) texel = *source++ / 255.f;
    return image;
}

}  // namespace vlrsdk
