// The scene library's maths: matrices, quaternions, interpolation and the ease curve.
#include "scene3ds/math3d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "expect_vec_near.h"
#include "scene3ds/scene_model.h"

namespace {

constexpr float kTolerance = 1e-5f;

void ExpectQuatNear(const Quat& expected, const Quat& actual) {
  EXPECT_NEAR(expected.w, actual.w, kTolerance);
  EXPECT_NEAR(expected.x, actual.x, kTolerance);
  EXPECT_NEAR(expected.y, actual.y, kTolerance);
  EXPECT_NEAR(expected.z, actual.z, kTolerance);
}

void ExpectMatrixNear(const Matrix34& expected, const Matrix34& actual) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_NEAR(expected.m[row][column], actual.m[row][column], kTolerance) << row << "," << column;
    }
  }
}

const Matrix34 kSample = {{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}};

TEST(Vectors, CrossProductFollowsTheRightHand) {
  ExpectVecNear({0, 0, 1}, Cross({1, 0, 0}, {0, 1, 0}));
  ExpectVecNear({-3, 6, -3}, Cross({1, 2, 3}, {4, 5, 6}));
  EXPECT_FLOAT_EQ(5.0f, Length({3, 4, 0}));
}

TEST(Matrices, IdentityIsNeutralOnEitherSide) {
  ExpectMatrixNear(kSample, IdentityMatrix() * kSample);
  ExpectMatrixNear(kSample, kSample * IdentityMatrix());
}

TEST(Matrices, ProductAppliesTheRightFactorFirstAndMayOverwriteAnInput) {
  const Matrix34 translate = {{{1, 0, 0, 5}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
  const Matrix34 scale = ScaleMatrix({2, 2, 2});
  ExpectVecNear({7, 2, 2}, Transform(translate * scale, {1, 1, 1}));
  ExpectVecNear({12, 2, 2}, Transform(scale * translate, {1, 1, 1}));

  Matrix34 product = translate;
  product = product * scale;
  ExpectMatrixNear(translate * scale, product);
}

TEST(Matrices, RotationOfAQuaternionTurnsPoints) {
  const Quat quarterAboutZ = QuatFromAxisAngle(static_cast<float>(kPi / 2), 0, 0, 1);
  ExpectVecNear({0, 1, 0}, Transform(RotationMatrix(quarterAboutZ), {1, 0, 0}));
  ExpectMatrixNear(IdentityMatrix(), RotationMatrix(kIdentityQuat));
}

// glRotatef(-90, x, y, -z) of each quarter turn, worked by hand: about x it takes
// y to -z; about y, x to z; about z (mirrored, so +90 degrees) x to y.
TEST(Matrices, AnObjectRotationTurnsAsTheStagesGlRotateDoes) {
  const float quarter = static_cast<float>(kPi / 2);
  ExpectVecNear({0, 0, -1}, Transform(ObjectRotationMatrix(QuatFromAxisAngle(quarter, 1, 0, 0)), {0, 1, 0}));
  ExpectVecNear({0, 0, 1}, Transform(ObjectRotationMatrix(QuatFromAxisAngle(quarter, 0, 1, 0)), {1, 0, 0}));
  ExpectVecNear({0, 1, 0}, Transform(ObjectRotationMatrix(QuatFromAxisAngle(quarter, 0, 0, 1)), {1, 0, 0}));
}

TEST(Matrices, AffineMatrixTranslatesByTheTransformedPoint) {
  const Matrix34 linear = RotationMatrix(QuatFromAxisAngle(static_cast<float>(kPi / 2), 0, 0, 1));
  const Matrix34 affine = AffineMatrix(linear, {1, 0, 0});
  ExpectVecNear({0, 1, 0}, {affine.m[0][3], affine.m[1][3], affine.m[2][3]});
}

TEST(Matrices, OrthogonalAxisRowsInvertByTheirSquaredLengths) {
  const Matrix34 scaled = {{{2, 0, 0, 1}, {0, 4, 0, 2}, {0, 0, 0.5f, 3}}};
  Matrix34 inverse;
  ASSERT_EQ(SCENE_OK, InvertAxisRows(scaled, &inverse));
  const Matrix34 expected = {{{0.5f, 0, 0, 1}, {0, 0.25f, 0, 2}, {0, 0, 2, 3}}};
  ExpectMatrixNear(expected, inverse);
}

// Axes x = (1, 0, 0), y = (1, 1, 0), z = (0, 0, 1) as columns make the shear
// [[1, 1, 0], [0, 1, 0], [0, 0, 1]], whose inverse, worked by hand, is
// [[1, -1, 0], [0, 1, 0], [0, 0, 1]]; the same axes turned a quarter about z and
// mirrored in x take the point 2 x + 3 y back to (2, 3, 0).
TEST(Matrices, SlantedAxisRowsInvertWhole) {
  Matrix34 inverse;
  ASSERT_EQ(SCENE_OK, InvertAxisRows({{{1, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}}}, &inverse));
  ExpectMatrixNear({{{1, -1, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}}, inverse);

  const Vec3 x = {0, -1, 0}, y = {-1, -1, 0}, z = {0, 0, 1};
  ASSERT_EQ(SCENE_OK, InvertAxisRows({{{x.x, x.y, x.z, 0}, {y.x, y.y, y.z, 0}, {z.x, z.y, z.z, 0}}}, &inverse));
  ExpectVecNear({2, 3, 0}, Transform(inverse, x * 2 + y * 3));
}

TEST(Matrices, AFlatFrameGivesTheIdentityAndCode13) {
  const Matrix34 flatFrames[] = {
      {{{1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}}},  // a zero axis
      {{{1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}}},  // three axes in one plane
  };
  for (const Matrix34& flat : flatFrames) {
    Matrix34 inverse = kSample;
    EXPECT_EQ(SCENE_FLAT_FRAME, InvertAxisRows(flat, &inverse));
    ExpectMatrixNear(IdentityMatrix(), inverse);
  }
}

TEST(Quaternions, HamiltonProductComposesRotations) {
  const Quat a = QuatFromAxisAngle(0.3f, 0, 1, 0);
  const Quat b = QuatFromAxisAngle(0.5f, 0, 1, 0);
  ExpectQuatNear(QuatFromAxisAngle(0.8f, 0, 1, 0), a * b);
  const Quat i = {0, 1, 0, 0}, j = {0, 0, 1, 0};
  ExpectQuatNear({0, 0, 0, 1}, i * j);
}

TEST(Quaternions, InverseUndoes) {
  const Quat q = {2, 0, 0, 0};
  ExpectQuatNear({0.5f, 0, 0, 0}, QuatInverse(q));
  const Quat r = QuatFromAxisAngle(1.0f, 0.6f, 0.8f, 0);
  ExpectQuatNear(kIdentityQuat, QuatInverse(r) * r);
}

TEST(Quaternions, LogarithmScalesTheVectorPartByTheHalfAngle) {
  // The vector part is taken as it is: callers pass unit axes.
  ExpectQuatNear({0, 0, kHalfPiFloat, 0}, QuatLn({0, 0, 1, 0}));
  const Quat q = QuatFromAxisAngle(1.2f, 0, 0, 1);
  ExpectQuatNear({0, 0, 0, std::sin(0.6f) * 0.6f}, QuatLn(q));
}

TEST(Quaternions, ExponentialOfAPureQuaternionIsARotation) {
  ExpectQuatNear(QuatFromAxisAngle(1.2f, 0, 0, 1), QuatExp({0, 0, 0, 0.6f}));
  ExpectQuatNear(kIdentityQuat, QuatExp({5, 0, 0, 0}));  // w is ignored
}

TEST(Quaternions, LogOfTheDifferenceIsTheHalfAngleStep) {
  const Quat a = QuatFromAxisAngle(0.2f, 1, 0, 0);
  const Quat b = QuatFromAxisAngle(0.8f, 1, 0, 0);
  ExpectQuatNear({0, 0.3f, 0, 0}, QuatLnDiff(a, b));
  ExpectQuatNear({0, 0, 0, 0}, QuatLnDiff(a, a));
}

struct AxisAngleCase {
  Quat q;
  float angle;
  Vec3 axis;
};

class ToAxisAngle : public ::testing::TestWithParam<AxisAngleCase> {};

TEST_P(ToAxisAngle, GivesAngleAndUnitAxis) {
  Quat q = GetParam().q;
  float angle, x, y, z;
  q.ToAxisAngle(&angle, &x, &y, &z);
  EXPECT_NEAR(GetParam().angle, angle, kTolerance);
  ExpectVecNear(GetParam().axis, {x, y, z});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToAxisAngle,
    ::testing::Values(AxisAngleCase{{1, 0, 0, 0}, 0.0f, {0, 0, 0}},
                      AxisAngleCase{{0, 1, 0, 0}, static_cast<float>(kPi), {1, 0, 0}},
                      AxisAngleCase{{2, 0, 0, 0}, 0.0f, {0, 0, 0}},
                      AxisAngleCase{QuatFromAxisAngle(1.0f, 0, 0, 1), 1.0f, {0, 0, 1}},
                      AxisAngleCase{{0, 0, 0, 0}, static_cast<float>(kPi), {0, 0, 0}},
                      // Scaled: normalised first.
                      AxisAngleCase{{0, 0, 3, 0}, static_cast<float>(kPi), {0, 1, 0}},
                      // A half turn about -z as exporters write it, w a hair above 0.
                      AxisAngleCase{{2e-7f, 0, 0, -1}, static_cast<float>(kPi), {0, 0, -1}}));

TEST(QuaternionToAxisAngle, NormalisesInPlace) {
  Quat q = {2, 0, 0, 0};
  float angle, x, y, z;
  q.ToAxisAngle(&angle, &x, &y, &z);
  ExpectQuatNear({1, 0, 0, 0}, q);
}

struct KeyAxisCase {
  Vec3 written;
  Vec3 unit;  // worked by hand
};

class KeyAxis : public ::testing::TestWithParam<KeyAxisCase> {};

TEST_P(KeyAxis, ComesBackAtUnitLength) {
  const Vec3 axis = UnitKeyAxis(GetParam().written);
  EXPECT_FLOAT_EQ(GetParam().unit.x, axis.x);
  EXPECT_FLOAT_EQ(GetParam().unit.y, axis.y);
  EXPECT_FLOAT_EQ(GetParam().unit.z, axis.z);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyAxis,
    ::testing::Values(KeyAxisCase{{0, 0, 2}, {0, 0, 1}}, KeyAxisCase{{0, -1.012f, 0}, {0, -1, 0}},
                      KeyAxisCase{{0.3f, 0, -0.4f}, {0.6f, 0, -0.8f}}, KeyAxisCase{{0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}},
                      KeyAxisCase{{0, 0, 0}, {0, 0, 0}}));

TEST(KeyAxisWithinRounding, IsKeptBitForBit) {
  const Vec3 written = {0.36f, 0.48f, 0.8f};  // 0.36^2 + 0.48^2 + 0.8^2 = 1 up to float rounding
  const Vec3 axis = UnitKeyAxis(written);
  EXPECT_EQ(written.x, axis.x);
  EXPECT_EQ(written.y, axis.y);
  EXPECT_EQ(written.z, axis.z);
}

TEST(Slerp, FollowsTheShortestArc) {
  const Quat p = kIdentityQuat;
  const Quat q = QuatFromAxisAngle(1.0f, 0, 1, 0);
  ExpectQuatNear(p, Slerp(p, q, 0));
  ExpectQuatNear(q, Slerp(p, q, 1));
  ExpectQuatNear(QuatFromAxisAngle(0.25f, 0, 1, 0), Slerp(p, q, 0.25f));
  // The same rotation written negated still gives the short way round.
  const Quat negated = q * -1.0f;
  ExpectQuatNear(QuatFromAxisAngle(0.5f, 0, 1, 0), Slerp(p, negated, 0.5f));
}

// Halfway to a half turn about -z whose w is a hair above 0 is a quarter turn
// about -z; with w a hair below 0 the short way round runs the other way, a
// quarter turn about +z. Either way the path stays on the z axis.
TEST(Slerp, ToANearHalfTurnStaysOnItsAxis) {
  const float quarter = static_cast<float>(kPi / 2);
  const Quat above = {2e-7f, 0, 0, -1}, below = {-2e-7f, 0, 0, -1};
  ExpectQuatNear(QuatFromAxisAngle(quarter, 0, 0, -1), Slerp(kIdentityQuat, above, 0.5f));
  ExpectQuatNear(QuatFromAxisAngle(quarter, 0, 0, 1), Slerp(kIdentityQuat, below, 0.5f));
}

TEST(Slerp, OfQAndMinusQStaysAtQ) {
  const Quat q = QuatFromAxisAngle(0.7f, 0.6f, 0, 0.8f);
  for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) ExpectQuatNear(q, Slerp(q, q * -1.0f, t));
}

TEST(SlerpSpin, AddsHalfTurnsPerSpin) {
  const Quat p = kIdentityQuat;
  const Quat q = QuatFromAxisAngle(1.0f, 0, 0, 1);
  ExpectQuatNear(QuatFromAxisAngle(0.5f, 0, 0, 1), SlerpSpin(p, q, 0, 0.5f));
  // The arc between them is 0.5 long on the 4-sphere; one spin adds pi to it, so
  // halfway lies (0.5 + pi) / 2 along: a rotation by twice that.
  const Quat spun = SlerpSpin(p, q, 1, 0.5f);
  ExpectQuatNear(QuatFromAxisAngle(static_cast<float>(0.5 + kPi), 0, 0, 1), spun);
}

TEST(SlerpSpin, OfEqualQuaternionsBlendsLinearly) {
  const Quat p = QuatFromAxisAngle(0.4f, 1, 0, 0);
  ExpectQuatNear(p, SlerpSpin(p, p, 1, 0.3f));
}

struct EaseCase {
  float u, from, to, expected;
};

class EaseCurve : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurve, RemapsTheSegmentParameter) {
  const EaseCase& c = GetParam();
  EXPECT_NEAR(c.expected, Ease(c.u, c.from, c.to), kTolerance) << c.u << " " << c.from << " " << c.to;
}

// k = 1 / (2 - from - to); below `from` a parabola, then a line, above 1 - to a parabola.
INSTANTIATE_TEST_SUITE_P(
    Branches, EaseCurve,
    ::testing::Values(EaseCase{0.3f, 0, 0, 0.3f},                   // no ease
                      EaseCase{0.5f, 0.5f, 0.5f, 0.5f},             // both, meeting in the middle
                      EaseCase{0.25f, 1, 1, 0.125f},                // both 1: scaled to 0.5 each
                      EaseCase{0.1f, 0.4f, 0, (1 / 1.6f) / 0.4f * 0.01f},  // ease-in parabola
                      EaseCase{0.6f, 0.4f, 0, (1 / 1.6f) * (1.2f - 0.4f)},  // line
                      EaseCase{0.9f, 0, 0.4f, 1 - (1 / 1.6f) / 0.4f * 0.01f},  // ease-out parabola
                      EaseCase{1.0f, 0.4f, 0, 1.0f},                // no ease-to reaches 1 at the end
                      EaseCase{0.0f, 0.4f, 0.4f, 0.0f},
                      EaseCase{1.0f, 0.4f, 0.4f, 1.0f}));

}  // namespace
