// Vectors compared component by component, for the scene library's tests: its
// arithmetic is single precision, so exact equality would test rounding.
#pragma once

#include <gtest/gtest.h>

#include "scene3ds/math3d.h"

inline void ExpectVecNear(const Vec3& expected, const Vec3& actual, float tolerance = 1e-5f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}
