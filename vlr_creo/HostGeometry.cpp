/*
 * Turns host geometry data into the renderer's float types: double matrices become Matrix4x4, a
 * light's position and target become a light-to-world matrix, and host triangle strips become
 * indexed triangles. The matrix helpers are independent of each other. appendTriangleStrips is the
 * only function with state, appending vertices, normals, uvs and indices to an existing mesh.
 */
#include "vlr_creo/HostGeometry.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace vlr_creo {

namespace {

vlr::Float3 subtract(const vlr::Float3& a, const vlr::Float3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

vlr::Float3 cross(const vlr::Float3& a, const vlr::Float3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float length(const vlr::Float3& a)
{
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

vlr::Float3 divide(const vlr::Float3& a, float divisor)
{
    return {a[0] / divisor, a[1] / divisor, a[2] / divisor};
}

}  // namespace

// Copies the 16 doubles in storage order, narrowing each to float; m must hold at least 16.
vlr::Matrix4x4 toFloat4x4(const double* m)
{
    vlr::Matrix4x4 matrix;
    for (int k = 0; k < 16; ++k) matrix.m[k] = static_cast<float>(m[k]);
    return matrix;
}

// Entry (row, column) is taken from m[column][row], so the host's rows become columns: m[0][3]
// lands at (3, 0).
vlr::Matrix4x4 toFloat4x4Transposed(const double (*m)[4])
{
    vlr::Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) result(row, column) = static_cast<float>(m[column][row]);
    return result;
}

// Only the first three diagonal entries are set; the rest stay as a default-made matrix has them.
vlr::Matrix4x4 scaleMatrix(float scale)
{
    vlr::Matrix4x4 result;
    result(0, 0) = scale;
    result(1, 1) = scale;
    result(2, 2) = scale;
    return result;
}

// The offset goes in column 3 of rows 0 to 2.
vlr::Matrix4x4 translationMatrix(const vlr::Float3& position)
{
    vlr::Matrix4x4 result;
    result(0, 3) = position[0];
    result(1, 3) = position[1];
    result(2, 3) = position[2];
    return result;
}

// Rotates by epsilon radians about X, then Y, then Z. In float, cos(epsilon) rounds to exactly
// 1.0f and sin(epsilon) stays epsilon, so only the sine entries and their tiny products move away
// from the default matrix.
vlr::Matrix4x4 childEpsilonRotation()
{
    const float epsilon = 1.1920929e-7f;
    const float c = std::cos(epsilon);
    const float s = std::sin(epsilon);
    vlr::Matrix4x4 rx;
    rx(1, 1) = c;
    rx(1, 2) = -s;
    rx(2, 1) = s;
    rx(2, 2) = c;
    vlr::Matrix4x4 ry;
    ry(0, 0) = c;
    ry(0, 2) = s;
    ry(2, 0) = -s;
    ry(2, 2) = c;
    vlr::Matrix4x4 rz;
    rz(0, 0) = c;
    rz(0, 1) = -s;
    rz(1, 0) = s;
    rz(1, 1) = c;
    // The product is rx times ry times rz, in that order.
    return vlr::multiply(vlr::multiply(rx, ry), rz);
}

// Applied to a column vector, an angle of pi/2 takes (0, 0, 1) to (1, 0, 0).
vlr::Matrix4x4 rotationYMatrix(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    vlr::Matrix4x4 result;
    result(0, 0) = c;
    result(0, 2) = s;
    result(2, 0) = -s;
    result(2, 2) = c;
    return result;
}

vlr::Matrix4x4 lightToWorldMatrix(const vlr::Float3& position, const vlr::Float3& target)
{
    vlr::Matrix4x4 result = translationMatrix(position);
    const vlr::Float3 back = subtract(position, target);
    const float distance = length(back);
    // A light at its target, or one with a NaN or infinite distance, gets only the translation;
    // !(distance > 0) is also true for NaN.
    if (!(distance > 0.0f) || !std::isfinite(distance)) return result;
    // Local +Z points back from the target, so the light shines along -Z.
    const vlr::Float3 z = divide(back, distance);
    // Any up that is not along z will do; y unless the light looks (almost)
    // straight up or down.
    const vlr::Float3 up =
        std::fabs(z[1]) < 0.999f ? vlr::Float3{0.0f, 1.0f, 0.0f} : vlr::Float3{1.0f, 0.0f, 0.0f};
    // The cross product is perpendicular to both up and z. The up choice keeps it well away from
    // zero length before it is normalised.
    const vlr::Float3 xAxis = cross(up, z);
    const vlr::Float3 x = divide(xAxis, length(xAxis));
    // z and x are unit length and perpendicular, so y needs no normalising. Worked example: a
    // light at (0, 0, 5) aimed at the origin gets z = (0, 0, 1), x = (1, 0, 0) and y = (0, 1, 0),
    // which is no rotation.
    const vlr::Float3 y = cross(z, x);
    // The axes go into the columns, so the matrix maps local directions to world ones.
    for (int row = 0; row < 3; ++row) {
        result(row, 0) = x[row];
        result(row, 1) = y[row];
        result(row, 2) = z[row];
    }
    return result;
}

vlr::Float3 stripVertexPosition(const ProARStripVertex* const* vertices, int vertex, int strip)
{
    // The array is indexed strip first, then vertex, which is the reverse of the parameter order;
    // coordinates are narrowed to float.
    const ProARStripVertex& record = vertices[strip][vertex];
    return {static_cast<float>(record.position[0]), static_cast<float>(record.position[1]),
            static_cast<float>(record.position[2])};
}

vlr::Float3 stripVertexNormal(const ProARStripVertex* const* vertices, int vertex, int strip)
{
    const ProARStripVertex& record = vertices[strip][vertex];
    return {static_cast<float>(record.normal[0]), static_cast<float>(record.normal[1]),
            static_cast<float>(record.normal[2])};
}

vlr::Float2 stripVertexUv(const ProARStripUv* const* uvs, int vertex, int strip)
{
    // Without a uv array, every vertex gets (0, 0).
    if (!uvs) return {0.0f, 0.0f};
    const ProARStripUv& record = uvs[strip][vertex];
    return {static_cast<float>(record.u), static_cast<float>(record.v)};
}

void appendTriangleStrips(vlr::DataShape& mesh, int stripCount, const int* stripLengths,
                          const ProARStripVertex* const* vertices, const ProARStripUv* const* uvs)
{
    // A zero or negative count appends nothing and checks nothing, even with null arrays.
    if (stripCount <= 0) return;
    // Everything is checked first, so a bad call leaves the mesh as it was.
    if (!stripLengths || !vertices) throw std::invalid_argument("Triangle strips without arrays");
    for (int strip = 0; strip < stripCount; ++strip) {
        const int n = stripLengths[strip];
        if (n < 0)
            throw std::invalid_argument("Triangle strip " + std::to_string(strip) + " has a negative length");
        // An empty strip may have null records; only a strip with vertices needs them.
        if (n > 0 && (!vertices[strip] || (uvs && !uvs[strip])))
            throw std::invalid_argument("Triangle strip " + std::to_string(strip) + " has no vertex records");
    }
    for (int strip = 0; strip < stripCount; ++strip) {
        const int n = stripLengths[strip];
        // Indices continue from what the mesh already holds, so several calls build one mesh;
        // first is read before this strip's vertices go in.
        const auto first = static_cast<std::int32_t>(mesh.vertecies.size());
        for (int vertex = 0; vertex < n; ++vertex) {
            mesh.vertecies.push_back(stripVertexPosition(vertices, vertex, strip));
            mesh.normals.push_back(stripVertexNormal(vertices, vertex, strip));
            mesh.uvs.push_back(stripVertexUv(uvs, vertex, strip));
        }
        // A strip of n vertices makes n - 2 triangles, and a strip with fewer than 3 vertices adds
        // vertices but no triangles. Odd triangles swap their first two indices to keep the
        // strip's winding: with n = 5 and first = 0, the triangles are (0,1,2), (2,1,3) and
        // (2,3,4).
        for (std::int32_t t = 0; t + 2 < n; ++t) {
            const std::int32_t a = first + t;
            if (t % 2 == 0)
                mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + 2});
            else
                mesh.indices.insert(mesh.indices.end(), {a + 1, a, a + 2});
        }
    }
}

}  // namespace vlr_creo
