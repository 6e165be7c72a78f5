// Bilinear, wrapping lookups into a scene image. Texture coordinates put
// (0, 0) at the image's bottom-left corner and (1, 1) at its top-right.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "TraceScene.h"
#include "Vec3.h"

namespace vlrsdk::trace {

float srgbToLinear(float v);
float linearToSrgb(float v);

// Texel `index` (row-major, top row first) of a usable image as four floats.
// 8-bit texels become value / 255, and with `colour` their red, green and
// blue are sRGB-decoded to linear; float texels are returned as stored.
std::array<float, 4> fetchTexel(const Image& image, size_t index, bool colour);

// A view of an image's texels, decoded to linear as they are fetched; keeps
// the image it reads alive.
class Texture {
public:
    Texture() = default;
    // `colour`: 8-bit texels are sRGB-encoded colours (decoded on fetch)
    // rather than plain values.
    explicit Texture(ImagePtr image, bool colour = false);

    explicit operator bool() const { return m_image != nullptr; }
    std::array<float, 4> lookup(float u, float v) const;
    Vec3 lookupRgb(float u, float v) const;
    float lookupScalar(float u, float v) const;

private:
    ImagePtr m_image;
    bool m_colour = false;
    int m_width = 0, m_height = 0;
};

// Hands out textures for scene images. Unusable images (no texels, wrong
// size) give an empty texture so the parameter's constant applies. Texels
// are decoded per fetch, so nothing is held between passes.
class TextureCache {
public:
    Texture get(const ImagePtr& image, bool colour);
    // Kept for the tracer's per-pass upkeep; there is nothing to drop.
    void prune() {}
};

// Width and height positive and one store holding every texel.
bool isUsableImage(const Image& image);

}  // namespace vlrsdk::trace
