/*
 * Builds and combines the column-major matrices the matrix calls use, where element (row, column)
 * sits at column * 4 + row. Each builder returns the matrix GL 1.1 specifies for its call; callers
 * right-multiply them onto a stack top with Multiply, and NormalMatrix derives the normal
 * transform from a model-view matrix.
 */
#include "gl11/matrix4.h"

#include <cmath>

namespace gl11 {

Matrix4 Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
  Matrix4 product{};
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      // Returns a * b: row `row` of a dotted with column `column` of b.
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
      product[column * 4 + row] = sum;
    }
  }
  return product;
}

Matrix4 Translation(float x, float y, float z) {
  Matrix4 m = Identity();
  // The offset goes in the fourth column, so Transform adds it times w.
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}

Matrix4 Rotation(float degrees, float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  // A zero axis has no direction; the identity is returned instead of dividing by zero.
  if (length == 0.0f) return Identity();
  x /= length;
  y /= length;
  z /= length;
  const float radians = degrees * static_cast<float>(M_PI / 180.0);
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const float t = 1.0f - c;
  // Written one column per line, as the array is column-major.
  return {x * x * t + c,     y * x * t + z * s, x * z * t - y * s, 0,
          x * y * t - z * s, y * y * t + c,     y * z * t + x * s, 0,
          x * z * t + y * s, y * z * t - x * s, z * z * t + c,     0,
          0,                 0,                 0,                 1};
}

Matrix4 Scaling(float x, float y, float z) {
  Matrix4 m = Identity();
  m[0] = x;
  m[5] = y;
  m[10] = z;
  return m;
}

Matrix4 Orthographic(double left, double right, double bottom, double top, double near, double far) {
  Matrix4 m = Identity();
  m[0] = static_cast<float>(2.0 / (right - left));
  m[5] = static_cast<float>(2.0 / (top - bottom));
  m[10] = static_cast<float>(-2.0 / (far - near));
  // For left 0 and right 4: m[0] = 0.5 and m[12] = -1, so x = 0 maps to -1 and x = 4 to 1.
  m[12] = static_cast<float>(-(right + left) / (right - left));
  m[13] = static_cast<float>(-(top + bottom) / (top - bottom));
  m[14] = static_cast<float>(-(far + near) / (far - near));
  return m;
}

Matrix4 FrustumMatrix(double left, double right, double bottom, double top, double near, double far) {
  Matrix4 m{};
  m[0] = static_cast<float>(2.0 * near / (right - left));
  m[5] = static_cast<float>(2.0 * near / (top - bottom));
  m[8] = static_cast<float>((right + left) / (right - left));
  m[9] = static_cast<float>((top + bottom) / (top - bottom));
  m[10] = static_cast<float>(-(far + near) / (far - near));
  // Puts -z into w, so the later divide by w gives the perspective.
  m[11] = -1.0f;
  m[14] = static_cast<float>(-2.0 * far * near / (far - near));
  return m;
}

std::array<float, 4> Transform(const Matrix4& m, const std::array<float, 4>& v) {
  std::array<float, 4> out{};
  for (int row = 0; row < 4; ++row) {
    out[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
  }
  return out;
}

Matrix3 NormalMatrix(const Matrix4& m) {
  // The cofactor matrix of the upper 3 x 3 over its determinant is the inverse
  // transpose; (row, column) goes to column * 3 + row.
  const float a = m[0], b = m[4], c = m[8];
  const float d = m[1], e = m[5], f = m[9];
  const float g = m[2], h = m[6], i = m[10];
  const float ca = e * i - f * h, cb = -(d * i - f * g), cc = d * h - e * g;
  const float cd = -(b * i - c * h), ce = a * i - c * g, cf = -(a * h - b * g);
  const float cg = b * f - c * e, ch = -(a * f - c * d), ci = a * e - b * d;
  const float determinant = a * ca + b * cb + c * cc;
  // A singular upper 3 x 3 yields an all-zero normal matrix rather than infinities.
  const float s = determinant != 0.0f ? 1.0f / determinant : 0.0f;
  return {ca * s, cd * s, cg * s, cb * s, ce * s, ch * s, cc * s, cf * s, ci * s};
}

}  // namespace gl11
