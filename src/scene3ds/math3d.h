// The scene library's small maths toolkit: 3-vectors, 3x4 affine matrices, unit
// quaternions (scalar part first) with logarithm, exponential and spherical
// interpolation, and the ease curve that remaps every animated segment.
//
// Values are stored as 32-bit floats; intermediate results may be computed in
// double. A Matrix34 is three rows of four: the first three columns are the linear
// part, the fourth the translation, so M p = (row0 . (p, 1), row1 . (p, 1),
// row2 . (p, 1)). Every operation returns its result by value, so writing it over
// one of its own inputs is always safe.
#pragma once

// Smallest length or sine treated as non-zero; also the slerp closeness threshold.
constexpr double kMathEpsilon = 1e-6;
constexpr double kPi = 3.141592653589793;
// pi / 2 as a float: the logarithm's angle when the scalar part is 0.
constexpr float kHalfPiFloat = 1.5707964f;
// A rotation key of a full turn or more (2 pi less the epsilon).
constexpr double kFullTurn = 6.283184307179586;
constexpr double kInverseTwoPi = 0.15915494309189535;
constexpr double kDegreesToRadians = 0.017453292519943295;
// 1 / 180 as a float, for the camera's field of view.
constexpr float kInverse180 = 0.0055555557f;

struct Vec3 {
  float x, y, z;
};

Vec3 operator+(const Vec3& a, const Vec3& b);
Vec3 operator-(const Vec3& a, const Vec3& b);
Vec3 operator*(const Vec3& v, float factor);
float Length(const Vec3& v);
float Dot(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& a, const Vec3& b);

// A rotation as a unit quaternion, w first.
struct Quat {
  float w, x, y, z;

  // Normalises this quaternion in place (a length below 1e-6 leaves it as it is),
  // then gives the angle in radians and the unit axis; the axis is (0, 0, 0) when
  // the rotation is too small to have one.
  void ToAxisAngle(float* angle, float* axisX, float* axisY, float* axisZ);
};

constexpr Quat kIdentityQuat = {1.0f, 0.0f, 0.0f, 0.0f};

// (cos(angle/2), sin(angle/2) axis); the axis is used as given, not normalised.
Quat QuatFromAxisAngle(float angle, float axisX, float axisY, float axisZ);
// A rotation key's axis brought to unit length. Exporters that take a mirrored,
// unevenly scaled frame apart write axes a little longer or shorter than 1, and
// such an axis, used as given, makes no rotation: a half turn about an axis 1%
// too long scales by 2% across it. An axis within rounding of unit length comes
// back exactly as written, a zero one as zero.
Vec3 UnitKeyAxis(const Vec3& axis);
// Hamilton product a * b.
Quat operator*(const Quat& a, const Quat& b);
// Component-wise sum and scaling (not rotations: used inside the interpolators).
Quat operator+(const Quat& a, const Quat& b);
Quat operator*(const Quat& q, float factor);
float QuatDot(const Quat& a, const Quat& b);
// dot(a, b) / (|a| |b|).
float QuatDotNormalized(const Quat& a, const Quat& b);
// The conjugate divided by |q|^2 (no division for a unit quaternion).
Quat QuatInverse(const Quat& q);
// Logarithm of a unit quaternion: (0, axis * half-angle). The vector part is not
// divided by its length: callers pass unit axes.
Quat QuatLn(const Quat& q);
// Logarithm of the rotation that leads from a to b.
Quat QuatLnDiff(const Quat& a, const Quat& b);
// Exponential of a pure quaternion (w is ignored).
Quat QuatExp(const Quat& q);
// Shortest-arc spherical interpolation (q is negated when the two lie apart);
// not renormalised.
Quat Slerp(const Quat& p, const Quat& q, float t);
// Spherical interpolation along the arc as given, plus `spin` extra half-turns.
Quat SlerpSpin(const Quat& p, const Quat& q, float spin, float t);

struct Matrix34 {
  float m[3][4];
};

Matrix34 IdentityMatrix();
// A x B as 4x4 matrices with last row (0, 0, 0, 1): B is applied first.
Matrix34 operator*(const Matrix34& a, const Matrix34& b);
// M p.
Vec3 Transform(const Matrix34& matrix, const Vec3& point);
// The determinant of the linear part: negative for a mirroring matrix.
double Determinant(const Matrix34& matrix);
// Identity with the scale on the diagonal.
Matrix34 ScaleMatrix(const Vec3& scale);
// The rotation of a unit quaternion, translation 0.
Matrix34 RotationMatrix(const Quat& q);
// The turn a keyframed object rotation stands for, translation 0: the one the
// stages draw with glRotatef(-angle, x, y, -z) of the quaternion's angle and axis.
// 3D Studio turns clockwise and the reader keeps the rotation axes with their z
// mirrored, so this is the quaternion's own rotation mirrored in z (M R M with
// M = diag(1, 1, -1)); it puts a mesh back where the file placed it.
Matrix34 ObjectRotationMatrix(const Quat& q);
// [L | L c]: the linear part of `linear` and the translation L c.
Matrix34 AffineMatrix(const Matrix34& linear, const Vec3& point);
// The matrix that takes points into the frame whose x, y and z axes are the rows
// of `matrix` (the inverse of the matrix with those axes as columns; for orthogonal
// axes, each row divided by its squared length), translations kept. A flat frame
// (an axis of zero length, or axes in one plane) gives the identity in *out and
// the result 13.
int InvertAxisRows(const Matrix34& matrix, Matrix34* out);

// Remaps a segment parameter u in [0, 1] with the ease-from value of the segment's
// first key and the ease-to value of its second.
float Ease(float u, float easeFrom, float easeTo);
