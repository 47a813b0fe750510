// TextScrollStage: the rise of the text block, its end at order 34 with the
// release of the pictures, and the lines drawn from the right bands of the right
// pictures, sharp and with their glow.
#include "stages/text_scroll_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "stages/screen_quad.h"
#include "support/cue_probe.h"
#include "support/stage_gl_test.h"

namespace {

class TextScrollStageTest : public StageGLTest {
 protected:
  void SetUp() override {
    StageGLTest::SetUp();
    ResetTextScrollStageMemory();
    text.SetTiming(0.0f, 50.0f, 30.0f);
    text.triggerPos = MusicPos(26, 0);
    ASSERT_EQ(text.Init(), 0);
  }

  // Starts the stage on its trigger at `time`.
  void StartAt(float time) {
    text.Update(time - 0.1f, MusicPos(25, 63));
    text.Update(time, MusicPos(26, 0));
    ASSERT_EQ(text.frame, 0.0f);
  }

  // A picture of five horizontal bands, each of one opaque colour.
  GLuint BandedPicture(const std::array<std::array<unsigned char, 3>, 5>& colours) {
    constexpr int kRows = 128;  // a band is 25 rows
    std::vector<unsigned char> texels;
    for (int row = 0; row < kRows; ++row) {
      const auto& colour = colours[std::min(row / 25, 4)];
      for (int column = 0; column < 2; ++column) {
        texels.insert(texels.end(), {colour[0], colour[1], colour[2], 255});
      }
    }
    GLuint texture = SolidTexture(0, 0, 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, kRows, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texture;
  }

  // The pixel that shows point (x, y) of the plane z = 0.
  static std::pair<int, int> PixelAt(float x, float y) {
    return {static_cast<int>((x + kScreenHalfWidth) / (2 * kScreenHalfWidth) * kWidth),
            static_cast<int>((y + kScreenHalfHeight) / (2 * kScreenHalfHeight) * kHeight)};
  }

  TextScrollStage text;
};

TEST_F(TextScrollStageTest, RisesFromMinusOneAt022UnitsPerSecond) {
  EXPECT_EQ(text.scrollY, -1.0f);
  StartAt(4.0f);
  EXPECT_FLOAT_EQ(text.scrollY, -1.0f);
  text.Update(9.0f, MusicPos(28, 0));
  EXPECT_NEAR(text.scrollY, 0.1f, 1e-5f);
  text.Update(14.0f, MusicPos(30, 0));
  EXPECT_NEAR(text.scrollY, 1.2f, 1e-5f);
}

TEST_F(TextScrollStageTest, EndsAtItsOwnRow) {
  const CueProbe<TextScrollStage> probe(
      [](const TextScrollStage& s) { return std::string(s.duration == 0.0f ? "ending" : "running"); },
      ResetTextScrollStageMemory);
  probe.Run({{0x220000, "running", "ending"}});
}

TEST_F(TextScrollStageTest, EndsAtOrder34AndThenReleasesItsPictures) {
  text.textures = {SolidTexture(255, 255, 255), SolidTexture(255, 255, 255),
                   SolidTexture(255, 255, 255)};
  const auto pictures = text.textures;
  StartAt(4.0f);
  text.Update(10.0f, MusicPos(33, 63));
  EXPECT_GT(text.duration, 0.0f);
  text.Update(10.1f, MusicPos(34, 0));
  EXPECT_EQ(text.duration, 0.0f);
  EXPECT_EQ(text.loaded, 1);

  text.Update(10.2f, MusicPos(34, 1));
  EXPECT_EQ(text.frame, -2.0f);
  EXPECT_EQ(text.loaded, 0);
  for (GLuint texture : pictures) EXPECT_FALSE(glIsTexture(texture));
}

TEST_F(TextScrollStageTest, DrawsNothingBeforeItsTrigger) {
  text.Update(1.0f, MusicPos(20, 0));
  ClearTo(0, 0, 0);
  text.Render();
  ExpectPixel(kWidth / 2, kHeight / 2, {0, 0, 0});
  ExpectBaselineState();
}

struct LineProbe {
  int line;
  std::array<int, 3> expected;
};

// Pictures whose bands are told apart by colour: each line must show its own band.
TEST_F(TextScrollStageTest, EachLineShowsItsBandOfItsPicture) {
  const std::array<unsigned char, 3> red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255},
      white{255, 255, 255}, yellow{255, 255, 0};
  text.textures = {BandedPicture({red, green, blue, white, yellow}),
                   BandedPicture({green, blue, white, yellow, red}),
                   BandedPicture({blue, white, yellow, red, green})};
  const std::vector<LineProbe> probes = {
      {0, {255, 0, 0}},    // first picture, band 0
      {4, {255, 255, 0}},  // first picture, band 4
      {7, {255, 255, 255}},  // second picture, band 2
      {13, {255, 0, 0}},   // third picture, band 3
  };
  for (const LineProbe& probe : probes) {
    // Scroll the probed line to the top of the plane at y = 0.
    text.scrollY = 0.24f * probe.line;
    text.frame = 0.0f;
    ClearTo(0, 0, 0);
    text.Render();
    // Left of x = -0.625 no glow reaches; the line spans x -0.9 to -0.1.
    const auto [x, y] = PixelAt(-0.8f, -0.078f);
    SCOPED_TRACE(testing::Message() << "line " << probe.line);
    ExpectPixel(x, y, probe.expected);
  }
  ExpectBaselineState();
}

TEST_F(TextScrollStageTest, TheGlowAddsAFaintCopyInFrontAndToTheRight) {
  text.textures = {SolidTexture(255, 0, 0), SolidTexture(255, 0, 0), SolidTexture(255, 0, 0)};
  text.scrollY = 0.4f;  // line 0 spans y 0.4 to 0.244, line 1 y 0.16 to 0.004
  text.frame = 0.0f;
  ClearTo(0, 0, 0);
  text.Render();
  // Between the lines, line 1's glow (2.5 times larger: y 0.01 to 0.4, x from
  // -0.625) adds four copies at alpha 0.05.
  const auto [glowX, glowY] = PixelAt(-0.5f, 0.2f);
  ExpectPixel(glowX, glowY, {51, 0, 0}, 4);
  const auto [sharpX, sharpY] = PixelAt(-0.8f, 0.32f);
  ExpectPixel(sharpX, sharpY, {255, 0, 0});
  const auto [emptyX, emptyY] = PixelAt(-1.0f, 0.2f);
  ExpectPixel(emptyX, emptyY, {0, 0, 0});
  ExpectBaselineState();
}

}  // namespace
