// The scene library's vectors, matrices, quaternions and ease curve.
#include "scene3ds/math3d.h"

#include <cmath>

#include "scene3ds/scene_model.h"

// ---- Vectors ----

Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vec3 operator*(const Vec3& v, float factor) { return {v.x * factor, v.y * factor, v.z * factor}; }

float Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Right-handed cross product: Cross({1,0,0}, {0,1,0}) gives {0,0,1}.
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// ---- Quaternions ----

namespace {

// Length of the x, y, z part only; the log and exp below use it as the sine of the half-angle.
float VectorLength(const Quat& q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z); }

float QuatLength(const Quat& q) { return std::sqrt(QuatDot(q, q)); }

// acos that survives the rounding of a value meant to lie in [-1, 1].
double ClampedAcos(double value) { return std::acos(value > 1.0 ? 1.0 : (value < -1.0 ? -1.0 : value)); }

// wp p + wq q for spherical weights of the angle theta between p and q, or the
// straight blend when they are too close for the sine to be trusted.
Quat BlendOnArc(const Quat& p, const Quat& q, double closeness, double theta, double phi, float t,
                float sign) {
  double wp = 1.0 - t;
  double wq = t;
  // Closeness is 1 minus the absolute dot; below kMathEpsilon the angle is near zero, and dividing
  // by its sine would blow up.
  if (closeness >= kMathEpsilon) {
    const double sinTheta = std::sin(theta);
    wq = std::sin(phi) / sinTheta;
    wp = std::sin(theta - phi) / sinTheta;
  }
  // A sign of -1 blends toward -q, the same rotation reached the shorter way round.
  return p * static_cast<float>(wp) + q * static_cast<float>(wq * sign);
}

}  // namespace

// Normalizes the quaternion in place before reading w, so the caller's value changes. The angle
// lies in [0, 2π]; when its half-angle sine is near zero, there is no usable axis and zeros are
// returned.
void Quat::ToAxisAngle(float* angle, float* axisX, float* axisY, float* axisZ) {
  const float length = QuatLength(*this);
  if (length >= kMathEpsilon) *this = *this * (1.0f / length);
  const double halfAngle = ClampedAcos(w);
  *angle = static_cast<float>(2.0 * halfAngle);
  const double s = std::sin(halfAngle);
  if (std::fabs(s) > kMathEpsilon) {
    *axisX = static_cast<float>(x / s);
    *axisY = static_cast<float>(y / s);
    *axisZ = static_cast<float>(z / s);
  } else {
    *axisX = *axisY = *axisZ = 0.0f;
  }
}

Quat QuatFromAxisAngle(float angle, float axisX, float axisY, float axisZ) {
  const float s = std::sin(angle * 0.5f);
  return {std::cos(angle * 0.5f), s * axisX, s * axisY, s * axisZ};
}

// An axis already of unit length, or one too short to scale, comes back unchanged, so a zero axis
// stays zero and nothing divides by zero; {0,3,4} has squared length 25 and becomes {0,0.6,0.8}.
Vec3 UnitKeyAxis(const Vec3& axis) {
  const double squared = double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z;
  if (std::fabs(squared - 1.0) <= kMathEpsilon || squared < kMathEpsilon * kMathEpsilon) return axis;
  const double length = std::sqrt(squared);
  return {static_cast<float>(axis.x / length), static_cast<float>(axis.y / length),
          static_cast<float>(axis.z / length)};
}

// Hamilton product with w as the scalar part; not commutative.
Quat operator*(const Quat& a, const Quat& b) {
  return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
          a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

Quat operator+(const Quat& a, const Quat& b) { return {a.w + b.w, a.x + b.x, a.y + b.y, a.z + b.z}; }

Quat operator*(const Quat& q, float factor) {
  return {q.w * factor, q.x * factor, q.y * factor, q.z * factor};
}

float QuatDot(const Quat& a, const Quat& b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

// Cosine of the 4D angle between the two; 0 when either has zero length.
float QuatDotNormalized(const Quat& a, const Quat& b) {
  const float lengths = QuatLength(a) * QuatLength(b);
  return lengths != 0.0f ? QuatDot(a, b) / lengths : 0.0f;
}

Quat QuatInverse(const Quat& q) {
  const Quat conjugate = {q.w, -q.x, -q.y, -q.z};
  const float norm = QuatDot(q, q);
  // The zero quaternion comes back as itself rather than being divided by a zero norm.
  if (norm == 1.0f || norm == 0.0f) return conjugate;
  return conjugate * (1.0f / norm);
}

Quat QuatLn(const Quat& q) {
  // atan(|v|/w) takes the sign of w; w = 0 takes the quarter turn directly instead of dividing.
  const float angle = q.w != 0.0f ? std::atan(VectorLength(q) / q.w) : kHalfPiFloat;
  return {0.0f, q.x * angle, q.y * angle, q.z * angle};
}

Quat QuatLnDiff(const Quat& a, const Quat& b) {
  // r is the rotation from a to b; for unit inputs, d equals r's w and s its vector length, so
  // atan(s/d)/s scales r's vector to its half-angle; s = 0 leaves a zero result.
  const Quat r = QuatInverse(a) * b;
  const float d = QuatDotNormalized(a, b);
  const float s = VectorLength(r);
  float angle = d != 0.0f ? std::atan(s / d) : kHalfPiFloat;
  if (s != 0.0f) angle /= s;
  return {0.0f, r.x * angle, r.y * angle, r.z * angle};
}

Quat QuatExp(const Quat& q) {
  const float a = VectorLength(q);
  // At a = 0 the factor is the limit 1, so exp of zero is the identity {1,0,0,0}.
  const float f = a > 0.0f ? std::sin(a) / a : 1.0f;
  return {std::cos(a), q.x * f, q.y * f, q.z * f};
}

// Slerp of identity and a 90° turn about z at t = 0.5: d = 0.7071, theta = π/4, both weights
// 0.3827/0.7071 = 0.541, giving {0.924, 0, 0, 0.383}, a 45° turn.
Quat Slerp(const Quat& p, const Quat& q, float t) {
  double d = QuatDot(p, q);
  float sign = 1.0f;
  if (d < 0.0) {
    sign = -1.0f;
    d = -d;
  }
  const double theta = ClampedAcos(d);
  return BlendOnArc(p, q, 1.0 - d, theta, theta * t, t, sign);
}

Quat SlerpSpin(const Quat& p, const Quat& q, float spin, float t) {
  // No sign flip here: spin adds spin·π to the arc. For whole spins, sin(theta + nπ) =
  // ±sin(theta), so t = 1 still lands on ±q. Near-equal inputs fall back to the straight blend,
  // which ignores spin.
  const double d = QuatDot(p, q);
  const double theta = ClampedAcos(d);
  return BlendOnArc(p, q, 1.0 - std::fabs(d), theta, (theta + spin * kPi) * t, t, 1.0f);
}

// ---- Matrices ----

Matrix34 IdentityMatrix() {
  // Built once; each call returns a copy.
  static const Matrix34 kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
  return kIdentity;
}

Matrix34 operator*(const Matrix34& a, const Matrix34& b) {
  Matrix34 product;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0.0f;
      for (int k = 0; k < 3; ++k) sum += a.m[row][k] * b.m[k][column];
      // Each matrix stands for an affine map with an implied bottom row 0 0 0 1, so column 3 adds
      // a's translation; the product applies b first, then a.
      product.m[row][column] = column == 3 ? sum + a.m[row][3] : sum;
    }
  }
  return product;
}

Vec3 Transform(const Matrix34& matrix, const Vec3& point) {
  float out[3];
  for (int row = 0; row < 3; ++row) {
    const float* r = matrix.m[row];
    out[row] = r[0] * point.x + r[1] * point.y + r[2] * point.z + r[3];
  }
  return {out[0], out[1], out[2]};
}

// Determinant of the 3×3 linear part alone, taken in double to limit rounding.
double Determinant(const Matrix34& matrix) {
  const auto& m = matrix.m;
  return double(m[0][0]) * (double(m[1][1]) * m[2][2] - double(m[1][2]) * m[2][1]) -
         double(m[0][1]) * (double(m[1][0]) * m[2][2] - double(m[1][2]) * m[2][0]) +
         double(m[0][2]) * (double(m[1][0]) * m[2][1] - double(m[1][1]) * m[2][0]);
}

Matrix34 ScaleMatrix(const Vec3& scale) {
  Matrix34 matrix = IdentityMatrix();
  matrix.m[0][0] = scale.x;
  matrix.m[1][1] = scale.y;
  matrix.m[2][2] = scale.z;
  return matrix;
}

Matrix34 RotationMatrix(const Quat& q) {
  const float w = q.w, x = q.x, y = q.y, z = q.z;
  return {{{1 - 2 * y * y - 2 * z * z, 2 * x * y - 2 * w * z, 2 * x * z + 2 * w * y, 0},
           {2 * x * y + 2 * w * z, 1 - 2 * x * x - 2 * z * z, 2 * y * z - 2 * w * x, 0},
           {2 * x * z - 2 * w * y, 2 * y * z + 2 * w * x, 1 - 2 * x * x - 2 * y * y, 0}}};
}

// Mirroring R(q) in z negates the quaternion's x and y: the rotation by -angle
// about (x, y, -z).
Matrix34 ObjectRotationMatrix(const Quat& q) { return RotationMatrix({q.w, -q.x, -q.y, q.z}); }

// The translation becomes the linear part applied to point, so a vector v maps to L·v + L·point.
Matrix34 AffineMatrix(const Matrix34& linear, const Vec3& point) {
  Matrix34 matrix = linear;
  for (int row = 0; row < 3; ++row) matrix.m[row][3] = 0.0f;
  const Vec3 translation = Transform(matrix, point);
  matrix.m[0][3] = translation.x;
  matrix.m[1][3] = translation.y;
  matrix.m[2][3] = translation.z;
  return matrix;
}

namespace {

double DotRows(const float* a, const float* b) { return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2]; }

void CrossRows(const float* a, const float* b, double out[3]) {
  out[0] = double(a[1]) * b[2] - double(a[2]) * b[1];
  out[1] = double(a[2]) * b[0] - double(a[0]) * b[2];
  out[2] = double(a[0]) * b[1] - double(a[1]) * b[0];
}

}  // namespace

// The rows of the inverse are the reciprocal axes: each the cross product of the
// other two over the frame's volume. For orthogonal axes that is each axis over its
// squared length; an object under a parent scaled unevenly has slanted axes, and
// only the whole inverse brings its points back into its own frame.
int InvertAxisRows(const Matrix34& matrix, Matrix34* out) {
  const float* const rows[3] = {matrix.m[0], matrix.m[1], matrix.m[2]};
  double reciprocal[3][3];
  // Row 0 gets rows 1 × 2, row 1 gets 2 × 0, row 2 gets 0 × 1.
  for (int row = 0; row < 3; ++row) CrossRows(rows[(row + 1) % 3], rows[(row + 2) % 3], reciprocal[row]);
  // Row 0 dotted with its reciprocal is the triple product, the frame's signed volume.
  const double volume = rows[0][0] * reciprocal[0][0] + rows[0][1] * reciprocal[0][1] + rows[0][2] * reciprocal[0][2];
  const double lengths = std::sqrt(DotRows(rows[0], rows[0]) * DotRows(rows[1], rows[1]) * DotRows(rows[2], rows[2]));
  // The threshold scales with the product of the row lengths, so small but well-shaped frames
  // pass; the negated test also rejects a NaN volume.
  if (!(std::fabs(volume) > kMathEpsilon * lengths)) {
    *out = IdentityMatrix();
    return SCENE_FLAT_FRAME;
  }
  // Column 3 is copied from the input unchanged. With rows {2,0,0}, {0,1,0}, {0,0,1}, row 0
  // becomes {1,0,0}/2 = {0.5,0,0}.
  Matrix34 inverse = matrix;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      inverse.m[row][column] = static_cast<float>(reciprocal[row][column] / volume);
    }
  }
  *out = inverse;
  return SCENE_OK;
}

// ---- Ease ----

float Ease(float u, float easeFrom, float easeTo) {
  const float sum = easeFrom + easeTo;
  if (sum == 0.0f) return u;
  // Eases that overlap are scaled to share the segment: 0.8 and 0.6 become 0.571 and 0.429.
  if (sum > 1.0f) {
    easeFrom /= sum;
    easeTo /= sum;
  }
  // k makes the curve end at 1: with both eases 0.5, k = 1; u = 0.25 gives 0.125, and u = 0.5
  // gives 0.5 from both neighbouring branches.
  const float k = 1.0f / (2.0f - easeFrom - easeTo);
  // Speeding-up quadratic that meets the straight part at u = easeFrom; with easeFrom 0 it is
  // skipped for every u ≥ 0, so nothing divides by zero.
  if (u < easeFrom) return k / easeFrom * u * u;
  if (u < 1.0f - easeTo) return k * (2.0f * u - easeFrom);
  // With no ease-to this branch is reached only at u = 1, which is the end itself.
  if (easeTo == 0.0f) return 1.0f;
  // Slowing-down quadratic mirroring the start, reaching 1 at u = 1.
  return 1.0f - k / easeTo * (1.0f - u) * (1.0f - u);
}
