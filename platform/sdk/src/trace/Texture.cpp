#include "Texture.h"

#include <cmath>

namespace vlrsdk::trace {

float srgbToLinear(float v)
{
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
    return image.width > 0 && image.height > 0 &&
           image.texels.size() >= size_t(4) * size_t(image.width) * size_t(image.height);
}

Texture::Texture(ImagePtr image)
{
    if (!image || !isUsableImage(*image)) return;
    m_image = std::move(image);
    m_texels = m_image->texels.data();
    m_width = m_image->width;
    m_height = m_image->height;
}

std::array<float, 4> Texture::lookup(float u, float v) const
{
    if (!m_texels) return {0.f, 0.f, 0.f, 0.f};
    if (!std::isfinite(u) || !std::isfinite(v)) u = v = 0.f;
    // Texel centres sit at half-integers; v = 0 is the last stored row.
    // Wrapping first keeps huge coordinates finite.
    const float x = float((double(u) - std::floor(double(u))) * m_width) - 0.5f;
    const float y = float((1.0 - (double(v) - std::floor(double(v)))) * m_height) - 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const float tx = x - fx, ty = y - fy;
    auto wrap = [](float c, int n) {
        const double m = std::fmod(double(c), double(n));
        int i = int(m < 0.0 ? m + n : m);
        return i >= n ? 0 : i;
    };
    const int x0 = wrap(fx, m_width), x1 = (x0 + 1) % m_width;
    const int y0 = wrap(fy, m_height), y1 = (y0 + 1) % m_height;
    const float* t00 = m_texels + 4 * (size_t(y0) * size_t(m_width) + size_t(x0));
    const float* t10 = m_texels + 4 * (size_t(y0) * size_t(m_width) + size_t(x1));
    const float* t01 = m_texels + 4 * (size_t(y1) * size_t(m_width) + size_t(x0));
    const float* t11 = m_texels + 4 * (size_t(y1) * size_t(m_width) + size_t(x1));
    std::array<float, 4> r;
    for (int c = 0; c < 4; ++c) {
        const float top = t00[c] * (1.f - tx) + t10[c] * tx;
        const float bottom = t01[c] * (1.f - tx) + t11[c] * tx;
        r[size_t(c)] = top * (1.f - ty) + bottom * ty;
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
    if (!image || !isUsableImage(*image)) return Texture();
    if (!colour || !image->srgb) return Texture(image);
    auto it = m_decoded.find(image.get());
    if (it == m_decoded.end() || it->second.source != image) {
        auto decoded = std::make_shared<Image>(*image);
        decoded->srgb = false;
        const size_t n = size_t(4) * size_t(image->width) * size_t(image->height);
        for (size_t i = 0; i < n; ++i)
            if ((i & 3) != 3) decoded->texels[i] = srgbToLinear(decoded->texels[i]);
        it = m_decoded.insert_or_assign(image.get(), Entry{image, std::move(decoded)}).first;
    }
    return Texture(it->second.decoded);
}

void TextureCache::prune()
{
    for (auto it = m_decoded.begin(); it != m_decoded.end();) {
        if (it->second.source.use_count() == 1 && it->second.decoded.use_count() == 1)
            it = m_decoded.erase(it);
        else
            ++it;
    }
}

}  // namespace vlrsdk::trace
