// A real OpenGL context for tests: Mesa's llvmpipe through SDL's offscreen driver
// (no X server). Tests derive their fixture from GLTest and draw into a small
// default framebuffer, then read pixels or state back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "platform/gl.h"
#include "platform/headless_gl.h"

class GLTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  void SetUp() override;
  void TearDown() override;

  // RGBA of the pixel at (x, y), y counted from the bottom as OpenGL does.
  std::array<unsigned char, 4> ReadPixel(int x, int y) const;
  // The current matrix of `mode` (GL_PROJECTION_MATRIX, GL_MODELVIEW_MATRIX), column order.
  std::array<float, 16> ReadMatrix(GLenum mode) const;

  std::unique_ptr<platform::HeadlessGL> gl_;
};
