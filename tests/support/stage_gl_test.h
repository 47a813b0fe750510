// StageGLTest: a GL fixture for stage tests. It sets up the show's standard view
// (45 degree field, camera at z = 2 looking at the origin; on the fixture's 4:3
// framebuffer the plane z = 0 between (-1.1066667, -0.83) and (1.1066667, 0.83)
// fills the picture) and the state every stage finds before its Render: back-face
// culling, lighting, depth test and depth writes on, blending and fog off. Helpers make one-colour
// textures, clear to a colour, probe pixels with a tolerance and check that a
// stage has put the baseline state back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gfx/view.h"
#include "support/gl_test_context.h"

class StageGLTest : public GLTest {
 protected:
  using Rgb = std::array<int, 3>;

  void SetUp() override {
    GLTest::SetUp();
    if (HasFatalFailure()) return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    Perspective(45.0f, static_cast<float>(kWidth) / kHeight, 0.1f, 100.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    LookAt(0, 0, 2, 0, 0, 0, 0, 1, 0);
    // As the engine leaves it: back faces culled, so a quad wound the wrong way
    // shows up as missing.
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
  }

  void TearDown() override {
    for (GLuint texture : madeTextures_) {
      if (glIsTexture(texture)) glDeleteTextures(1, &texture);
    }
    GLTest::TearDown();
  }

  // A 2 x 2 texture of one RGBA colour (components 0 to 255), linear filtering.
  GLuint SolidTexture(int r, int g, int b, int a = 255) {
    std::array<unsigned char, 16> texels{};
    for (size_t i = 0; i < texels.size(); i += 4) {
      texels[i] = static_cast<unsigned char>(r);
      texels[i + 1] = static_cast<unsigned char>(g);
      texels[i + 2] = static_cast<unsigned char>(b);
      texels[i + 3] = static_cast<unsigned char>(a);
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    madeTextures_.push_back(texture);
    return texture;
  }

  // Clears colour and depth; the colour is given as bytes 0 to 255.
  static void ClearTo(int r, int g, int b) {
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // Expects the RGB of pixel (x, y) (y from the bottom) within `tolerance` of `rgb`.
  void ExpectPixel(int x, int y, Rgb rgb, int tolerance = 3) const {
    const auto pixel = ReadPixel(x, y);
    for (int c = 0; c < 3; ++c) {
      EXPECT_LE(std::abs(pixel[c] - rgb[c]), tolerance)
          << "pixel (" << x << ", " << y << ") component " << c << " is " << int(pixel[c])
          << ", expected " << rgb[c];
    }
  }

  // The state every stage must leave behind its Render.
  static void ExpectBaselineState() {
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << "lighting left off";
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "depth test left off";
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites) << "depth writes left off";
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "blending left on";
    EXPECT_FALSE(glIsEnabled(GL_FOG)) << "fog left on";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

 private:
  std::vector<GLuint> madeTextures_;
};

// A fixture holding one stage that its tests walk along the music, one update
// 0.1 s after the last.
template <typename StageUnderTest>
class TickedStageTest : public StageGLTest {
 protected:
  void Tick(int32_t position) {
    now_ += 0.1f;
    stage.Update(now_, position);
  }

  StageUnderTest stage;
  float now_ = 0.0f;
};
