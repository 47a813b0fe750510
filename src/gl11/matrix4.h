// Column-major 4 x 4 matrices as OpenGL 1.1 keeps them, with the products its
// matrix calls define (glTranslatef, glRotatef, glScalef, glOrtho, glFrustum).
#pragma once

#include <array>

namespace gl11 {

using Matrix4 = std::array<float, 16>;
using Matrix3 = std::array<float, 9>;

Matrix4 Identity();
Matrix4 Multiply(const Matrix4& a, const Matrix4& b);
Matrix4 Translation(float x, float y, float z);
// A rotation of `degrees` about the axis (x, y, z), normalised first as GL does.
Matrix4 Rotation(float degrees, float x, float y, float z);
Matrix4 Scaling(float x, float y, float z);
Matrix4 Orthographic(double left, double right, double bottom, double top, double near, double far);
Matrix4 FrustumMatrix(double left, double right, double bottom, double top, double near, double far);

// m * (x, y, z, w).
std::array<float, 4> Transform(const Matrix4& m, const std::array<float, 4>& v);

// The inverse transpose of m's upper 3 x 3, which carries normals to eye space
// (not normalised afterwards: GL 1.1 leaves that to GL_NORMALIZE).
Matrix3 NormalMatrix(const Matrix4& m);

}  // namespace gl11
