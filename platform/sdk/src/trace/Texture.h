// Bilinear, wrapping lookups into a scene image. Texture coordinates put
// (0, 0) at the image's bottom-left corner and (1, 1) at its top-right.
#pragma once

#include <array>
#include <memory>
#include <unordered_map>

#include "TraceScene.h"
#include "Vec3.h"

namespace vlrsdk::trace {

float srgbToLinear(float v);
float linearToSrgb(float v);

// A view of linear texels; keeps the image it reads alive.
class Texture {
public:
    Texture() = default;
    explicit Texture(ImagePtr image);

    explicit operator bool() const { return m_texels != nullptr; }
    std::array<float, 4> lookup(float u, float v) const;
    Vec3 lookupRgb(float u, float v) const;
    float lookupScalar(float u, float v) const;

private:
    ImagePtr m_image;
    const float* m_texels = nullptr;
    int m_width = 0, m_height = 0;
};

// Hands out textures for scene images: colour lookups of 8-bit sRGB images
// read a decoded copy (made once per image), everything else reads the
// image's own texels. Unusable images (no texels, wrong size) give an empty
// texture so the parameter's constant applies.
class TextureCache {
public:
    Texture get(const ImagePtr& image, bool colour);
    // Drops decoded copies whose source image nobody else holds.
    void prune();

private:
    struct Entry {
        ImagePtr source;
        ImagePtr decoded;
    };
    std::unordered_map<const Image*, Entry> m_decoded;
};

bool isUsableImage(const Image& image);

}  // namespace vlrsdk::trace
