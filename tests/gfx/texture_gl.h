// What the texture tests read back from OpenGL: one level of the bound 2D
// texture (size, internal format, pixels as RGBA) and the loader's GL fixture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/options.h"
#include "gfx/texture_layers.h"
#include "support/gl_test_context.h"

// One level of the texture bound to GL_TEXTURE_2D; width 0 when it has none.
struct TextureLevel {
  int width = 0;
  int height = 0;
  int internalFormat = 0;
  std::vector<uint8_t> rgba;  // rows as uploaded, 4 bytes a pixel (A = 255 for RGB)

  const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

inline TextureLevel ReadTextureLevel(int level) {
  TextureLevel result;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &result.width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &result.height);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_INTERNAL_FORMAT, &result.internalFormat);
  if (result.width == 0) return result;
  result.rgba.resize(static_cast<size_t>(result.width) * result.height * 4);
  GLint pack = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, result.rgba.data());
  glPixelStorei(GL_PACK_ALIGNMENT, pack);
  return result;
}

// A GL context, and the loader's process-wide values put back after each test.
class TextureGLTest : public GLTest {
 protected:
  void TearDown() override {
    SetMaxTextureSize(0);
    ResetTextureGamma();
    SetArguments(0, nullptr);
    GLTest::TearDown();
  }
};
