// Small float vector and orthonormal frame used throughout the tracer.
#pragma once

#include <algorithm>
#include <cmath>

namespace vlrsdk::trace {

struct Vec3 {
    float x = 0.f, y = 0.f, z = 0.f;

    Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    explicit constexpr Vec3(float v) : x(v), y(v), z(v) {}

    // Any index other than 0 or 1 reads z; there is no range check.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(const Vec3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(const Vec3& o)
    {
        x *= o.x;
        y *= o.y;
        z *= o.z;
        return *this;
    }
    Vec3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Multiplies by the reciprocal, so there is one division. A scale of 0 gives infinite or NaN
    // components.
    Vec3& operator/=(float s) { return *this *= 1.f / s; }
};

inline Vec3 operator+(Vec3 a, const Vec3& b)
{
    return a += b;
}
inline Vec3 operator-(Vec3 a, const Vec3& b)
{
    return a -= b;
}
inline Vec3 operator*(Vec3 a, const Vec3& b)
{
    return a *= b;
}
inline Vec3 operator*(Vec3 a, float s)
{
    return a *= s;
}
inline Vec3 operator*(float s, Vec3 a)
{
    return a *= s;
}
inline Vec3 operator/(Vec3 a, float s)
{
    return a /= s;
}
// Divides component by component, unlike the division by a float above.
inline Vec3 operator/(const Vec3& a, const Vec3& b)
{
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}

inline float dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float absDot(const Vec3& a, const Vec3& b)
{
    return std::fabs(dot(a, b));
}
inline Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float lengthSquared(const Vec3& a)
{
    return dot(a, a);
}
inline float length(const Vec3& a)
{
    return std::sqrt(dot(a, a));
}
// A zero vector is not guarded against and gives NaN components, which is why rotationFrame checks
// the lengths first.
inline Vec3 normalize(const Vec3& a)
{
    return a / length(a);
}
inline Vec3 lerp(float t, const Vec3& a, const Vec3& b)
{
    return a * (1.f - t) + b * t;
}
inline Vec3 exp(const Vec3& a)
{
    return {std::exp(a.x), std::exp(a.y), std::exp(a.z)};
}
inline Vec3 clamp01(const Vec3& a)
{
    return {std::clamp(a.x, 0.f, 1.f), std::clamp(a.y, 0.f, 1.f), std::clamp(a.z, 0.f, 1.f)};
}
inline Vec3 min(const Vec3& a, const Vec3& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

inline Vec3 max(const Vec3& a, const Vec3& b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

inline float maxComponent(const Vec3& a)
{
    return std::max(a.x, std::max(a.y, a.z));
}
inline float maxAbsComponent(const Vec3& a)
{
    return std::max(std::fabs(a.x), std::max(std::fabs(a.y), std::fabs(a.z)));
}
inline float average(const Vec3& a)
{
    return (a.x + a.y + a.z) * (1.f / 3.f);
}
inline float luminance(const Vec3& a)
{
    // Rec. 709 weights, meant for linear RGB.
    return 0.2126f * a.x + 0.7152f * a.y + 0.0722f * a.z;
}
inline bool isBlack(const Vec3& a)
{
    // True when no component is positive, so a vector mixing negative and zero components also
    // counts as black.
    return a.x <= 0.f && a.y <= 0.f && a.z <= 0.f;
}
inline bool isFinite(const Vec3& a)
{
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}
inline Vec3 faceForward(const Vec3& n, const Vec3& v)
{
    // Returns n turned to the side of v; when the dot product is exactly zero, n is kept.
    return dot(n, v) < 0.f ? -n : n;
}
inline Vec3 reflect(const Vec3& wo, const Vec3& n)
{
    // wo points away from the surface and n is assumed to be unit. For example, wo = (1,0,1)/√2
    // and n = +Z give (-1,0,1)/√2.
    return -wo + n * (2.f * dot(wo, n));
}

// Orthonormal basis; `n` is the local +Z.
struct Frame {
    Vec3 t{1.f, 0.f, 0.f}, b{0.f, 1.f, 0.f}, n{0.f, 0.f, 1.f};

    // Any basis around a unit normal (Duff et al., branchless).
    static Frame fromNormal(const Vec3& n)
    {
        // copysign picks the branch without a conditional, and n.z = -0 takes the negative one. As
        // a result, sign + n.z has magnitude at least 1 for a unit n, and the division never hits
        // zero.
        const float sign = std::copysign(1.f, n.z);
        const float a = -1.f / (sign + n.z);
        const float b = n.x * n.y * a;
        Frame f;
        // For n = +Z: sign = 1, a = -1/2 and b = 0, which give t = +X and b = +Y, the default
        // frame.
        f.t = {1.f + sign * n.x * n.x * a, sign * b, -sign * n.x};
        f.b = {b, sign + n.y * n.y * a, -n.y};
        f.n = n;
        return f;
    }
    // Basis around a unit normal with the tangent as close to `tangent` as
    // possible; falls back to any basis when the tangent is unusable.
    static Frame fromNormalTangent(const Vec3& n, const Vec3& tangent)
    {
        // Gram-Schmidt step: the tangent's component along n is removed.
        Vec3 t = tangent - n * dot(n, tangent);
        const float len2 = lengthSquared(t);
        // Written as a negated comparison so that a NaN length also falls back to fromNormal.
        if (!(len2 > 1e-12f)) return fromNormal(n);
        Frame f;
        f.n = n;
        f.t = t / std::sqrt(len2);
        // cross(n, t) completes a right-handed frame in which t × b = n.
        f.b = cross(n, f.t);
        return f;
    }

    // toLocal projects onto the three axes. toWorld undoes it only while the frame stays
    // orthonormal.
    Vec3 toLocal(const Vec3& v) const { return {dot(v, t), dot(v, b), dot(v, n)}; }
    Vec3 toWorld(const Vec3& v) const { return t * v.x + b * v.y + n * v.z; }
};

}  // namespace vlrsdk::trace
