/*
 * Holds a 4x4 matrix by rows, built from a glTF node's sixteen matrix numbers or from translation,
 * rotation and scale composed by operator*. Points, directions and normals are carried through its
 * top three rows; the fourth row is only read in products. hostMatrix hands the transpose to the
 * host. The free functions below do vector arithmetic, normalized among them for applyToNormal.
 */
#include "Transform.h"

#include <cmath>

namespace vlr_host {

Transform::Transform() : m_rows{}
{
    // m_rows{} zeroes every entry first, so only the diagonal needs setting.
    for (int i = 0; i < 4; ++i) m_rows[i][i] = 1.0;
}

Transform Transform::ofNode(const tinygltf::Node& node)
{
    Transform result;
    if (node.matrix.size() == 16) {
        // Column after column.
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) result.m_rows[row][column] = node.matrix[column * 4 + row];
        return result;
    }
    // A matrix of any other size, an empty one included, falls back to the TRS parts.
    return ofTrs(node.translation, node.rotation, node.scale);
}

Transform Transform::ofTrs(const std::vector<double>& translation, const std::vector<double>& rotation,
                           const std::vector<double>& scale)
{
    Transform moving;
    if (translation.size() == 3)
        for (int i = 0; i < 3; ++i) moving.m_rows[i][3] = translation[i];

    Transform turning;
    if (rotation.size() == 4) {
        double x = rotation[0], y = rotation[1], z = rotation[2], w = rotation[3];
        const double norm = std::sqrt(x * x + y * y + z * z + w * w);
        // The quaternion is normalized so that one not of unit length turns without also scaling;
        // an all-zero one is left as is and yields the identity rows.
        if (norm > 0.0) x /= norm, y /= norm, z /= norm, w /= norm;
        turning.m_rows[0] = {1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w), 0};
        turning.m_rows[1] = {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w), 0};
        turning.m_rows[2] = {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y), 0};
    }

    Transform stretching;
    if (scale.size() == 3)
        for (int i = 0; i < 3; ++i) stretching.m_rows[i][i] = scale[i];
    // Products apply right to left, so a point is scaled, then turned, then moved.
    return moving * turning * stretching;
}

Transform Transform::scaling(double factor)
{
    Transform result;
    for (int i = 0; i < 3; ++i) result.m_rows[i][i] = factor;
    return result;
}

Transform Transform::operator*(const Transform& other) const
{
    Transform result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            double sum = 0.0;
            // This is a plain row-by-column product, so (A * B) p equals A (B p) and the
            // right-hand transform acts first.
            for (int k = 0; k < 4; ++k) sum += m_rows[row][k] * other.m_rows[k][column];
            result.m_rows[row][column] = sum;
        }
    return result;
}

Vector3 Transform::applyToPoint(const Vector3& point) const
{
    Vector3 result;
    for (int row = 0; row < 3; ++row)
        result[row] = m_rows[row][0] * point[0] + m_rows[row][1] * point[1] + m_rows[row][2] * point[2] +
                      m_rows[row][3];
    return result;
}

Vector3 Transform::applyToDirection(const Vector3& direction) const
{
    Vector3 result;
    for (int row = 0; row < 3; ++row)
        result[row] =
            m_rows[row][0] * direction[0] + m_rows[row][1] * direction[1] + m_rows[row][2] * direction[2];
    return result;
}

Vector3 Transform::applyToNormal(const Vector3& normal) const
{
    // The cofactor matrix is the inverse's transpose times the determinant;
    // the determinant's sign keeps a mirrored normal pointing outwards.
    const auto& m = m_rows;
    const double cofactor[3][3] = {
        {m[1][1] * m[2][2] - m[1][2] * m[2][1], m[1][2] * m[2][0] - m[1][0] * m[2][2],
         m[1][0] * m[2][1] - m[1][1] * m[2][0]},
        {m[0][2] * m[2][1] - m[0][1] * m[2][2], m[0][0] * m[2][2] - m[0][2] * m[2][0],
         m[0][1] * m[2][0] - m[0][0] * m[2][1]},
        {m[0][1] * m[1][2] - m[0][2] * m[1][1], m[0][2] * m[1][0] - m[0][0] * m[1][2],
         m[0][0] * m[1][1] - m[0][1] * m[1][0]},
    };
    const double determinant = m[0][0] * cofactor[0][0] + m[0][1] * cofactor[0][1] + m[0][2] * cofactor[0][2];
    // For the mirror diag(-1, 1, 1) the cofactors are diag(1, -1, -1) and the determinant is -1.
    // The sign turns this back to diag(-1, 1, 1), so the normal (1, 0, 0) goes to (-1, 0, 0),
    // facing the way the mirrored surface faces.
    const double sign = determinant < 0.0 ? -1.0 : 1.0;
    Vector3 result;
    for (int row = 0; row < 3; ++row)
        result[row] = sign * (cofactor[row][0] * normal[0] + cofactor[row][1] * normal[1] +
                              cofactor[row][2] * normal[2]);
    return normalized(result);
}

creo_host::Matrix Transform::hostMatrix() const
{
    creo_host::Matrix matrix{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) matrix[row * 4 + column] = m_rows[column][row];
    return matrix;
}

Vector3 operator+(const Vector3& a, const Vector3& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Vector3 operator-(const Vector3& a, const Vector3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vector3 operator*(const Vector3& a, double s)
{
    return {a[0] * s, a[1] * s, a[2] * s};
}

double dot(const Vector3& a, const Vector3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vector3 cross(const Vector3& a, const Vector3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double length(const Vector3& a)
{
    return std::sqrt(dot(a, a));
}

Vector3 normalized(const Vector3& a)
{
    const double l = length(a);
    return l > 0.0 ? a * (1.0 / l) : a;
}

}  // namespace vlr_host
