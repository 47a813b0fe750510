/*
 * Checks the title picture stage on a real GL context: the shape of its fade over the duration,
 * the darkening that multiplies the whole screen once the fade drops below one, when texturing is
 * left on, and the release of its texture one update after the end.
 */
#include "stages/title_picture_stage.h"

#include <gtest/gtest.h>

#include "support/stage_gl_test.h"

namespace {

constexpr float kDuration = 10.0f;

class TitlePictureStageTest : public StageGLTest {
 protected:
  void SetUp() override {
    StageGLTest::SetUp();
    stage.SetTiming(0.0f, kDuration, 30.0f);
    // Init's result is not checked; the tests that need a picture set stage.texture themselves.
    stage.Init();
  }

  TitlePictureStage stage;
};

TEST_F(TitlePictureStageTest, FadesInOverThreePercentAndOutFromSeventy) {
  const struct {
    float passed;  // fraction of the duration
    float fade;
  } cases[] = {{0.0f, 0.0f},  {0.015f, 0.5f}, {0.03f, 1.0f}, {0.5f, 1.0f},
               {0.7f, 1.0f},  {0.75f, 0.5f},  {0.8f, 0.0f},  {1.0f, -2.0f}};
  // One stage runs every case, so the times must rise. The fade climbs to 1 by 0.03 of the
  // duration, holds to 0.7 and falls to 0 by 0.8.
  for (const auto& c : cases) {
    stage.Update(c.passed * kDuration, 0);
    EXPECT_NEAR(stage.fade, c.fade, 1e-3f) << "at " << c.passed << " of the duration";
  }
}

// Over a grey 200 clear, the corner shows that the darkening reaches what lay behind. At 0.75 the
// fade is 0.5, so 255 becomes 128 and 200 becomes 100.
TEST_F(TitlePictureStageTest, DarkeningMultipliesTheWholeScreen) {
  stage.texture = SolidTexture(255, 255, 255);
  const struct {
    float passed;
    Rgb centre;  // the picture
    Rgb corner;  // what lay behind it
  } cases[] = {
      {0.5f, {255, 255, 255}, {200, 200, 200}},
      {0.75f, {128, 128, 128}, {100, 100, 100}},
      {0.9f, {0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.passed << " of the duration");
    ClearTo(200, 200, 200);
    stage.Update(c.passed * kDuration, 0);
    stage.Render();
    ExpectPixel(kWidth / 2, kHeight / 2, c.centre);
    ExpectPixel(0, 0, c.corner);
    ExpectBaselineState();
  }
}

// At 0.5 there is no darkening and Render leaves GL_TEXTURE_2D on; at 0.75 the darkening pass runs
// and leaves it off.
TEST_F(TitlePictureStageTest, TexturingStaysOnOnlyWithoutDarkening) {
  stage.Update(0.5f * kDuration, 0);
  stage.Render();
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  stage.Update(0.75f * kDuration, 0);
  stage.Render();
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(TitlePictureStageTest, ReleasesItsTextureOnTheFirstUpdateAfterItsEnd) {
  stage.texture = SolidTexture(255, 255, 255);
  // Reaching the duration itself keeps the texture; only the next update releases it, after which
  // Render leaves the grey clear untouched.
  stage.Update(kDuration, 0);
  EXPECT_TRUE(glIsTexture(stage.texture));
  stage.Update(kDuration + 0.1f, 0);
  EXPECT_EQ(stage.loaded, 0);
  EXPECT_FALSE(glIsTexture(stage.texture));
  ClearTo(200, 200, 200);
  stage.Render();
  ExpectPixel(kWidth / 2, kHeight / 2, {200, 200, 200});
}

}  // namespace
