// Affine transforms in the column-vector convention of glTF (p' = M p),
// and their conversion to the host's row-vector matrices.
#pragma once

#include <array>
#include <vector>

#include <tiny_gltf.h>

#include "creo_host/Scene.h"

namespace vlr_host {

using Vector3 = std::array<double, 3>;

class Transform {
public:
    Transform();  // identity

    // The node's matrix, or translation x rotation x scale.
    static Transform ofNode(const tinygltf::Node& node);
    // translation x rotation (a quaternion x, y, z, w) x scale; a part not
    // given (not of 3, 4 and 3 numbers) is left out.
    static Transform ofTrs(const std::vector<double>& translation, const std::vector<double>& rotation,
                           const std::vector<double>& scale);
    static Transform scaling(double factor);

    Transform operator*(const Transform& other) const;
    Vector3 applyToPoint(const Vector3& point) const;
    Vector3 applyToDirection(const Vector3& direction) const;
    // A surface normal carried along, as the renderer carries it (by the
    // inverse's transpose), of unit length; zero for a transform that
    // flattens space.
    Vector3 applyToNormal(const Vector3& normal) const;

    double at(int row, int column) const { return m_rows[row][column]; }
    Vector3 translation() const { return {m_rows[0][3], m_rows[1][3], m_rows[2][3]}; }

    // The host's matrix of the same transform: row-vector style, so the
    // transpose, with the translation in the fourth row.
    creo_host::Matrix hostMatrix() const;

private:
    std::array<std::array<double, 4>, 4> m_rows;
};

Vector3 operator+(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a, const Vector3& b);
Vector3 operator*(const Vector3& a, double s);
double dot(const Vector3& a, const Vector3& b);
Vector3 cross(const Vector3& a, const Vector3& b);
double length(const Vector3& a);
// A zero vector stays zero.
Vector3 normalized(const Vector3& a);

}  // namespace vlr_host
