/*
 * Checks the view helpers against the matrices OpenGL holds. Perspective, ResetView and LookAt are
 * read back from the projection and modelview stacks of a test GL context. FadeEnvelope is started
 * and then evaluated at chosen times to trace its rise, hold and fall.
 */
#include "gfx/view.h"

#include <cmath>
#include <gtest/gtest.h>

#include "support/gl_test_context.h"

class ViewTest : public GLTest {};

TEST_F(ViewTest, PerspectiveOfNinetyDegreesIsTheUnitFrustum) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  Perspective(90.0f, 1.0f, 1.0f, 100.0f);
  // ReadMatrix returns column-major order, so m[0] and m[5] are the x and y scales, m[10] and
  // m[14] are the depth terms, and m[11] is the -1 that makes w equal -z.
  const auto m = ReadMatrix(GL_PROJECTION_MATRIX);
  // glFrustum(-1, 1, -1, 1, 1, 100): 2n/(r-l) = 1, -(f+n)/(f-n), -2fn/(f-n).
  EXPECT_NEAR(m[0], 1.0f, 1e-6f);
  EXPECT_NEAR(m[5], 1.0f, 1e-6f);
  EXPECT_NEAR(m[10], -101.0f / 99.0f, 1e-6f);
  EXPECT_NEAR(m[14], -200.0f / 99.0f, 1e-5f);
  EXPECT_EQ(m[11], -1.0f);
}

TEST_F(ViewTest, ResetViewCountsHeightZeroAsOne) {
  ResetView(640, 0);
  const auto m = ReadMatrix(GL_PROJECTION_MATRIX);
  // The test expects a 45-degree field, so f = 1 / tan(22.5°) ≈ 2.414. Counting height 0 as 1
  // makes the aspect 640, so m[0] ≈ 0.00377.
  const float f = 1.0f / std::tan(22.5f * 3.14159265f / 180.0f);
  EXPECT_NEAR(m[5], f, 1e-4f);
  EXPECT_NEAR(m[0], f / 640.0f, 1e-6f);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(ViewTest, LookAtDownTheZAxisIsATranslation) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The eye is at z = 2, looking at the origin with y up, so the camera axes equal the world's and
  // only a -2 shift along z remains.
  LookAt(0, 0, 2, 0, 0, 0, 0, 1, 0);
  const auto m = ReadMatrix(GL_MODELVIEW_MATRIX);
  const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -2, 1};
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], expected[i]) << i;
}

TEST_F(ViewTest, LookAtWithEyeOnTargetDoesNotDivideByZero) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  LookAt(1, 1, 1, 1, 1, 1, 0, 1, 0);
  for (float v : ReadMatrix(GL_MODELVIEW_MATRIX)) EXPECT_TRUE(std::isfinite(v));
}

TEST(FadeEnvelope, SecondsKindRisesHoldsAndFallsPastTheEnd) {
  FadeEnvelope e;
  // With start 0, length 10, a 2-second rise and a 3-second fall, the value climbs 0.5 per second
  // and holds 1 from 2 to 7. It then drops by a third per second and keeps falling past 10.
  StartEnvelope(&e, 0.0f, 10.0f, 2.0f, 3.0f, kEnvelopeSeconds);
  EXPECT_FLOAT_EQ(e.value, 0.0f);
  const struct {
    float now, value;
  } cases[] = {{1.0f, 0.5f}, {2.0f, 1.0f}, {7.0f, 1.0f}, {8.5f, 0.5f}, {10.0f, 0.0f}, {11.5f, -0.5f}};
  for (const auto& c : cases) {
    EvaluateEnvelope(&e, c.now);
    EXPECT_NEAR(e.value, c.value, 1e-5f) << "at " << c.now;
  }
}

TEST(FadeEnvelope, FractionsKindAndZeroLength) {
  FadeEnvelope e;
  // As fractions of the 4-second length, 0.25 and 0.5 give a 1-second rise and a 2-second fall.
  StartEnvelope(&e, 0.0f, 4.0f, 0.25f, 0.5f, kEnvelopeFractions);
  EXPECT_FLOAT_EQ(e.value, 0.0f);
  EvaluateEnvelope(&e, 1.0f);
  EXPECT_FLOAT_EQ(e.value, 1.0f);
  EvaluateEnvelope(&e, 4.0f);
  EXPECT_NEAR(e.value, 0.0f, 1e-6f);

  FadeEnvelope zero;
  // A zero-length envelope starts at full value with rate 1.
  StartEnvelope(&zero, 5.0f, 0.0f, 0.0f, 0.0f, kEnvelopeFractions);
  EXPECT_FLOAT_EQ(zero.rate, 1.0f);
  EXPECT_FLOAT_EQ(zero.value, 1.0f);
  EvaluateEnvelope(&zero, 4.0f);  // before the start: unchanged
  EXPECT_FLOAT_EQ(zero.value, 1.0f);
  EvaluateEnvelope(&zero, 7.0f);  // a zero-length fade-out past the end holds 0
  EXPECT_FLOAT_EQ(zero.value, 0.0f);
}
