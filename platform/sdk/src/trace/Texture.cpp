/*
 * Samples scene images bilinearly with wrapping, decoding 8-bit texels to linear floats on each
 * fetch. fetchTexel reads the byte store when it is filled, else the float store. lookup finds the
 * four texels around (u, v) through fetchTexel and blends them, and TextureCache only checks
 * usability before wrapping an image.
 */
#include "Texture.h"

#include <cmath>

namespace vlrsdk::trace {

namespace {

// Linear value of each sRGB-encoded byte, as srgbToLinear(byte / 255).
const std::array<float, 256>& srgbByteToLinear()
{
    // Built on first use; a function-local static is initialised once even with concurrent
    // callers.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values{};
        for (size_t i = 0; i < values.size(); ++i) values[i] = srgbToLinear(float(i) / 255.f);
        return values;
    }();
    return table;
}

}  // namespace

float srgbToLinear(float v)
{
    // A linear segment near black, a power of 2.4 above it; e.g. 0.04 gives about 0.0031.
    if (v <= 0.04045f) return v * (1.f / 12.92f);
    return std::pow((v + 0.055f) * (1.f / 1.055f), 2.4f);
}

float linearToSrgb(float v)
{
    if (v <= 0.0031308f) return 12.92f * v;
    return 1.055f * std::pow(v, 1.f / 2.4f) - 0.055f;
}

bool isUsableImage(const Image& image)
{
    if (image.width <= 0 || image.height <= 0) return false;
    const size_t components = size_t(4) * size_t(image.width) * size_t(image.height);
    // The byte store, when filled, is the one fetches read.
    return image.bytes.empty() ? image.texels.size() >= components : image.bytes.size() >= components;
}

std::array<float, 4> fetchTexel(const Image& image, size_t index, bool colour)
{
    if (image.bytes.empty()) {
        const float* t = &image.texels[4 * index];
        return {t[0], t[1], t[2], t[3]};
    }
    const uint8_t* t = &image.bytes[4 * index];
    // Alpha is never sRGB-decoded, only divided by 255.
    const float alpha = float(t[3]) / 255.f;
    if (!colour) return {float(t[0]) / 255.f, float(t[1]) / 255.f, float(t[2]) / 255.f, alpha};
    const std::array<float, 256>& linear = srgbByteToLinear();
    return {linear[t[0]], linear[t[1]], linear[t[2]], alpha};
}

Texture::Texture(ImagePtr image, bool colour)
{
    if (!image || !isUsableImage(*image)) return;
    m_image = std::move(image);
    m_colour = colour;
    m_width = m_image->width;
    m_height = m_image->height;
}

std::array<float, 4> Texture::lookup(float u, float v) const
{
    if (!m_image) return {0.f, 0.f, 0.f, 0.f};
    // Non-finite coordinates fall back to (0, 0) instead of poisoning the blend.
    if (!std::isfinite(u) || !std::isfinite(v)) u = v = 0.f;
    // Texel centres sit at half-integers; v = 0 is the last stored row.
    // Wrapping first keeps huge coordinates finite.
    const float x = float((double(u) - std::floor(double(u))) * m_width) - 0.5f;
    // Example, width 4: u = 0.5 gives x = 1.5, blending columns 1 and 2 equally; u = 0 gives x =
    // -0.5, which blends columns 3 and 0.
    const float y = float((1.0 - (double(v) - std::floor(double(v)))) * m_height) - 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const float tx = x - fx, ty = y - fy;
    auto wrap = [](float c, int n) {
        const double m = std::fmod(double(c), double(n));
        int i = int(m < 0.0 ? m + n : m);
        // Covers m + n rounding to exactly n when m is a tiny negative.
        return i >= n ? 0 : i;
    };
    const int x0 = wrap(fx, m_width), x1 = (x0 + 1) % m_width;
    const int y0 = wrap(fy, m_height), y1 = (y0 + 1) % m_height;
    const size_t width = size_t(m_width);
    // Decoded before they are blended, so 8-bit colours mix in linear space.
    const auto t00 = fetchTexel(*m_image, size_t(y0) * width + size_t(x0), m_colour);
    const auto t10 = fetchTexel(*m_image, size_t(y0) * width + size_t(x1), m_colour);
    const auto t01 = fetchTexel(*m_image, size_t(y1) * width + size_t(x0), m_colour);
    const auto t11 = fetchTexel(*m_image, size_t(y1) * width + size_t(x1), m_colour);
    std::array<float, 4> r;
    for (size_t c = 0; c < 4; ++c) {
        const float top = t00[c] * (1.f - tx) + t10[c] * tx;
        const float bottom = t01[c] * (1.f - tx) + t11[c] * tx;
        r[c] = top * (1.f - ty) + bottom * ty;
    }
    return r;
}

Vec3 Texture::lookupRgb(float u, float v) const
{
    const auto t = lookup(u, v);
    return {t[0], t[1], t[2]};
}

float Texture::lookupScalar(float u, float v) const
{
    return lookup(u, v)[0];
}

Texture TextureCache::get(const ImagePtr& image, bool colour)
{
    // Texture's constructor checks again; an unusable image gives an empty texture either way.
    if (!image || !isUsableImage(*image)) return Texture();
    return Texture(image, colour);
}

}  // namespace vlrsdk::trace
