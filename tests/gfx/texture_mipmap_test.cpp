// Mipmap chains as OpenGL receives them: every level down to 1 x 1, made by
// averaging or by decimation, read back from a real context.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/texture_layers.h"
#include "texture_gl.h"

namespace {

class MipmapChain : public TextureGLTest {
 protected:
  void SetUp() override {
    TextureGLTest::SetUp();
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  }
  void TearDown() override {
    glDeleteTextures(1, &texture_);
    TextureGLTest::TearDown();
  }

  GLuint texture_ = 0;
};

// A 4 x 2 RGB picture with distinct bytes everywhere.
const std::vector<uint8_t> kFourByTwo = {
    0,  4,  8,  12, 16, 20, 24, 28, 32, 36, 40, 44,   // row 0
    48, 52, 56, 60, 64, 68, 72, 76, 80, 84, 88, 92};  // row 1

std::vector<uint8_t> Rgb(const TextureLevel& level) {
  std::vector<uint8_t> rgb;
  for (size_t i = 0; i < level.rgba.size(); i += 4) rgb.insert(rgb.end(), &level.rgba[i], &level.rgba[i + 3]);
  return rgb;
}

}  // namespace

TEST_F(MipmapChain, AveragingUploadsEveryLevelDownToOnePixel) {
  ASSERT_TRUE(UploadMipmapChain(3, 4, 2, GL_RGB, kFourByTwo.data(), true));
  const TextureLevel level0 = ReadTextureLevel(0);
  const TextureLevel level1 = ReadTextureLevel(1);
  const TextureLevel level2 = ReadTextureLevel(2);
  EXPECT_EQ(Rgb(level0), kFourByTwo);
  ASSERT_EQ(level1.width, 2);
  ASSERT_EQ(level1.height, 1);
  // Means of the 2 x 2 blocks: (0 + 12 + 48 + 60) / 4 = 30, and so on.
  EXPECT_EQ(Rgb(level1), (std::vector<uint8_t>{30, 34, 38, 54, 58, 62}));
  ASSERT_EQ(level2.width, 1);
  ASSERT_EQ(level2.height, 1);
  EXPECT_EQ(Rgb(level2), (std::vector<uint8_t>{42, 46, 50}));
  EXPECT_EQ(ReadTextureLevel(3).width, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MipmapChain, DecimationKeepsTheTopLeftPixelOfEveryBlock) {
  ASSERT_TRUE(UploadMipmapChain(3, 4, 2, GL_RGB, kFourByTwo.data(), false));
  EXPECT_EQ(Rgb(ReadTextureLevel(1)), (std::vector<uint8_t>{0, 4, 8, 24, 28, 32}));
  EXPECT_EQ(Rgb(ReadTextureLevel(2)), (std::vector<uint8_t>{0, 4, 8}));
  EXPECT_EQ(ReadTextureLevel(3).width, 0);
}

TEST_F(MipmapChain, OnePixelIsOnlyLevelZero) {
  const uint8_t pixel[] = {1, 2, 3, 4};
  ASSERT_TRUE(UploadMipmapChain(4, 1, 1, GL_RGBA, pixel, true));
  const TextureLevel level0 = ReadTextureLevel(0);
  EXPECT_EQ(level0.rgba, (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(level0.internalFormat, 4);  // the component count, as given
  EXPECT_EQ(ReadTextureLevel(1).width, 0);
}

TEST_F(MipmapChain, TallPictureEndsWithOneColumnHalving) {
  std::vector<uint8_t> picture(2 * 8);  // 2 x 8, one component
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 10);
  ASSERT_TRUE(UploadMipmapChain(1, 2, 8, GL_LUMINANCE, picture.data(), true));
  const int expected[][2] = {{2, 8}, {1, 4}, {1, 2}, {1, 1}};
  for (int level = 0; level < 4; ++level) {
    const TextureLevel l = ReadTextureLevel(level);
    EXPECT_EQ(l.width, expected[level][0]) << "level " << level;
    EXPECT_EQ(l.height, expected[level][1]) << "level " << level;
  }
  // Level 1's first pixel is the mean of rows 0 and 1: (0 + 10 + 20 + 30) / 4.
  EXPECT_EQ(ReadTextureLevel(1).Pixel(0, 0)[0], 15);
  EXPECT_EQ(ReadTextureLevel(4).width, 0);
}
