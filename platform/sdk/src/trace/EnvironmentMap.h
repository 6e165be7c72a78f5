// An equirectangular radiance map around its frame's +Y axis, importance
// sampled by luminance. Image column u runs around +Y with the image centre
// towards the frame's -Z and u growing towards +X; the top row looks along
// +Y, the bottom row along -Y.
#pragma once

#include <vector>

#include "Distribution2D.h"
#include "TraceScene.h"
#include "Vec3.h"

namespace vlrsdk::trace {

class EnvironmentMap {
public:
    // Linear RGB texels, top row first.
    EnvironmentMap(std::vector<float> rgb, int width, int height);
    // From a scene image: 8-bit images are sRGB-decoded, float ones linear.
    static std::shared_ptr<EnvironmentMap> fromImage(const Image& image);

    Vec3 radiance(const Vec3& directionLocal) const;
    // Direction (local) with its solid-angle density.
    Vec3 sample(float u0, float u1, float* pdf) const;
    float pdf(const Vec3& directionLocal) const;
    // Mean radiance over the sphere (for choosing between lights).
    float averageLuminance() const { return m_averageLuminance; }

    static Vec3 directionFromUv(float u, float v);
    static void uvFromDirection(const Vec3& d, float* u, float* v);

private:
    std::vector<float> m_rgb;
    int m_width = 0, m_height = 0;
    Distribution2D m_distribution;
    float m_averageLuminance = 0.f;
};

}  // namespace vlrsdk::trace
