/*
 * Holds a linear RGB environment as an equirectangular grid and turns directions into bilinearly
 * filtered radiance. The constructor builds a 2D distribution over texels, weighted by a dilated
 * luminance times each row's sine, which sample() draws from and pdf() evaluates. Both convert the
 * map's density in (u, v) to solid angle. directionFromUv and uvFromDirection are each other's
 * inverse and fix the axis convention every method shares.
 */
#include "EnvironmentMap.h"

#include <cmath>

#include "Sampling.h"
#include "Texture.h"

namespace vlrsdk::trace {

EnvironmentMap::EnvironmentMap(std::vector<float> rgb, int width, int height)
    : m_rgb(std::move(rgb)), m_width(width), m_height(height)
{
    // `!(c > 0.f)` also catches NaN, so negative, NaN and infinite channels all become 0 before
    // luminance and filtering see them.
    for (float& c : m_rgb)
        if (!(c > 0.f) || !std::isfinite(c)) c = 0.f;
    // Each texel's weight is the brightest texel of its 3x3 neighbourhood,
    // so every direction bilinear filtering can light has a non-zero density.
    std::vector<float> lum(size_t(width) * size_t(height));
    // The sums cover the undilated luminance, so averageLuminance is the true sine-weighted mean,
    // not the dilated sampling weight.
    double total = 0.0, solidAngle = 0.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float* t = &m_rgb[3 * (size_t(y) * size_t(width) + size_t(x))];
            lum[size_t(y) * size_t(width) + size_t(x)] = luminance({t[0], t[1], t[2]});
        }
    std::vector<float> weights(lum.size());
    for (int y = 0; y < height; ++y) {
        // Row centres lie at theta = pi (y + 0.5) / height, so sinTheta is never exactly 0 and
        // scales each texel by the solid angle it covers.
        const float sinTheta = std::sin(kPi * (float(y) + 0.5f) / float(height));
        for (int x = 0; x < width; ++x) {
            float m = 0.f;
            for (int dy = -1; dy <= 1; ++dy) {
                // Rows clamp at the poles while columns wrap, as the map is periodic in u only.
                const int yy = std::clamp(y + dy, 0, height - 1);
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = (x + dx + width) % width;
                    m = std::max(m, lum[size_t(yy) * size_t(width) + size_t(xx)]);
                }
            }
            weights[size_t(y) * size_t(width) + size_t(x)] = m * sinTheta;
            total += double(lum[size_t(y) * size_t(width) + size_t(x)]) * sinTheta;
            solidAngle += sinTheta;
        }
    }
    m_averageLuminance = solidAngle > 0.0 ? float(total / solidAngle) : 0.f;
    m_distribution = Distribution2D(weights.data(), width, height);
}

std::shared_ptr<EnvironmentMap> EnvironmentMap::fromImage(const Image& image)
{
    if (!isUsableImage(image)) return nullptr;
    const size_t n = size_t(image.width) * size_t(image.height);
    std::vector<float> rgb(3 * n);
    for (size_t i = 0; i < n; ++i) {
        const std::array<float, 4> texel = fetchTexel(image, i, true);
        for (size_t c = 0; c < 3; ++c) rgb[3 * i + c] = texel[c];
    }
    return std::make_shared<EnvironmentMap>(std::move(rgb), image.width, image.height);
}

Vec3 EnvironmentMap::directionFromUv(float u, float v)
{
    // For example, u = 0.5 gives phi = 0 and the direction (0, cos theta, -sin theta) towards -Z,
    // and u = 0.75 gives phi = pi/2, towards +X.
    const float theta = v * kPi;
    const float phi = (u - 0.5f) * 2.f * kPi;
    const float sinTheta = std::sin(theta);
    return {sinTheta * std::sin(phi), std::cos(theta), -sinTheta * std::cos(phi)};
}

void EnvironmentMap::uvFromDirection(const Vec3& d, float* u, float* v)
{
    const float phi = std::atan2(d.x, -d.z);
    *u = phi / (2.f * kPi) + 0.5f;
    *v = std::acos(std::clamp(d.y, -1.f, 1.f)) / kPi;
}

Vec3 EnvironmentMap::radiance(const Vec3& d) const
{
    if (!isFinite(d)) return Vec3(0.f);
    float u, v;
    uvFromDirection(d, &u, &v);
    // The -0.5 puts texel centres at integer positions. At u = 0 with width 4, x = -0.5, fx = -1,
    // x0 = 3, x1 = 0 and tx = 0.5, which blends the last and first columns.
    const float x = u * float(m_width) - 0.5f;
    const float y = std::clamp(v * float(m_height) - 0.5f, 0.f, float(m_height - 1));
    const float fx = std::floor(x), fy = std::floor(y);
    const float tx = x - fx, ty = y - fy;
    const int x0 = ((int(fx) % m_width) + m_width) % m_width, x1 = (x0 + 1) % m_width;
    const int y0 = int(fy), y1 = std::min(y0 + 1, m_height - 1);
    auto texel = [&](int xx, int yy) {
        const float* t = &m_rgb[3 * (size_t(yy) * size_t(m_width) + size_t(xx))];
        return Vec3(t[0], t[1], t[2]);
    };
    return (texel(x0, y0) * (1.f - tx) + texel(x1, y0) * tx) * (1.f - ty) +
           (texel(x0, y1) * (1.f - tx) + texel(x1, y1) * tx) * ty;
}

Vec3 EnvironmentMap::sample(float u0, float u1, float* pdf) const
{
    float mapPdf = 0.f;
    const Point2 uv = m_distribution.sample(u0, u1, &mapPdf);
    const float sinTheta = std::sin(uv.y * kPi);
    // The poles, or a zero-weight map, give a placeholder direction with pdf 0, which callers must
    // discard.
    if (mapPdf <= 0.f || sinTheta <= 0.f) {
        *pdf = 0.f;
        return {0.f, 1.f, 0.f};
    }
    *pdf = mapPdf / (2.f * kPi * kPi * sinTheta);
    return directionFromUv(uv.x, uv.y);
}

float EnvironmentMap::pdf(const Vec3& d) const
{
    if (!isFinite(d)) return 0.f;
    float u, v;
    uvFromDirection(d, &u, &v);
    const float sinTheta = std::sin(v * kPi);
    if (sinTheta <= 0.f) return 0.f;
    return m_distribution.density(u, v) / (2.f * kPi * kPi * sinTheta);
}

}  // namespace vlrsdk::trace
