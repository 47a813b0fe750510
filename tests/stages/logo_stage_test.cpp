#include "stages/logo_stage.h"

#include <gtest/gtest.h>

#include "base/random.h"
#include "support/stage_gl_test.h"

namespace {

constexpr float kDuration = 23.5f;

class LogoStageTest : public StageGLTest {
 protected:
  void SetUp() override {
    StageGLTest::SetUp();
    stage.SetTiming(0.0f, kDuration, 30.0f);
    stage.Init();
  }

  // Shrinks every circle to nothing, so only the logo and the fade show.
  void HideCircles() {
    for (CircleParticle& particle : stage.particles) particle.size = 0.0f;
  }

  LogoStage stage;
};

TEST_F(LogoStageTest, FadesInAndOutOverATenthOfItsLife) {
  const struct {
    float time;
    float fade;
  } cases[] = {{0.0f, 0.0f},    {1.175f, 0.5f}, {2.35f, 1.0f},  {12.0f, 1.0f},
               {21.15f, 1.0f},  {22.325f, 0.5f}, {23.5f, 0.0f}};
  for (const auto& c : cases) {
    stage.Update(c.time, 0);
    EXPECT_NEAR(stage.fade, c.fade, 1e-4f) << "at " << c.time << " s";
  }
}

TEST_F(LogoStageTest, ParticleSetupReseedsThenDrawsSizeAndPosition) {
  // Worked out by hand from the generator: seeded with 1234 it draws 4068, the
  // new seed, which then draws 13322, 19724 and 13263.
  vnt::srand(1234);
  CircleParticle particle;
  particle.prevTime = 3.0f;
  particle.Setup();
  EXPECT_EQ(particle.prevTime, 0.0f);
  EXPECT_FLOAT_EQ(particle.size, 3.322f);  // 13322 mod 5000 = 3322
  EXPECT_FLOAT_EQ(particle.x, 0.224f);     // 19724 mod 1000 = 724
  EXPECT_FLOAT_EQ(particle.y, -0.237f);    // 13263 mod 1000 = 263
}

TEST_F(LogoStageTest, ParticlesGrowByTwoPerSecondAndRespawnPastFive) {
  CircleParticle particle;
  particle.size = 4.0f;
  particle.Update(10.0f);  // the first update only records the time
  EXPECT_EQ(particle.size, 4.0f);
  particle.Update(10.45f);
  EXPECT_NEAR(particle.size, 4.9f, 1e-4f);

  vnt::srand(99);  // draws 361, then 23235
  particle.Update(10.55f);  // 5.1: respawned
  EXPECT_EQ(particle.size, 0.0f);
  EXPECT_FLOAT_EQ(particle.x, -0.139f);
  EXPECT_FLOAT_EQ(particle.y, -0.265f);
}

TEST_F(LogoStageTest, ParticlesFollowTheDemoClockNotTheLocalTime) {
  stage.SetTiming(5.0f, kDuration, 30.0f);
  HideCircles();
  stage.Update(6.0f, 0);
  stage.Update(7.0f, 0);
  for (const CircleParticle& particle : stage.particles) {
    EXPECT_EQ(particle.prevTime, 7.0f);
    EXPECT_NEAR(particle.size, 2.0f, 1e-5f);
  }
}

TEST_F(LogoStageTest, TheFadeMultipliesLogoAndBackground) {
  stage.logoTexture = SolidTexture(255, 255, 255);
  const struct {
    float time;
    Rgb logo;
    Rgb border;  // the logo leaves a thin border of what lay behind it
  } cases[] = {
      {1.175f, {128, 128, 128}, {40, 40, 40}},
      {12.0f, {255, 255, 255}, {80, 80, 80}},
      {22.325f, {128, 128, 128}, {40, 40, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.time << " s");
    ClearTo(80, 80, 80);
    stage.Update(c.time, 0);
    HideCircles();
    stage.Render();
    ExpectPixel(kWidth / 2, kHeight / 2, c.logo);
    ExpectPixel(0, kHeight / 2, c.border);
    ExpectBaselineState();
  }
}

// The circles add the picture's colour, weighted by their alpha, to the
// picture beneath: white at full alpha doubles it, whatever colour was left
// current by earlier drawing.
TEST_F(LogoStageTest, CirclesBrightenThePictureBeneathThem) {
  stage.logoTexture = SolidTexture(100, 100, 100);
  stage.circleTexture = SolidTexture(255, 255, 255, 255);
  stage.Update(12.0f, 0);
  HideCircles();
  stage.particles[0] = {0.0f, 0.0f, 1.0f, 12.0f};
  glColor4f(1.0f, 1.0f, 1.0f, 0.3f);
  ClearTo(0, 0, 0);
  stage.Render();
  ExpectPixel(kWidth / 2, kHeight / 2, {200, 200, 200});
  ExpectPixel(kWidth / 2, 2, {100, 100, 100});  // outside the circle's quad
}

TEST_F(LogoStageTest, ReleasesBothTexturesOnTheFirstUpdateAfterItsEnd) {
  stage.logoTexture = SolidTexture(255, 255, 255);
  stage.circleTexture = SolidTexture(255, 255, 255);
  stage.Update(kDuration, 0);
  EXPECT_TRUE(glIsTexture(stage.logoTexture));
  stage.Update(kDuration + 0.1f, 0);
  EXPECT_EQ(stage.loaded, 0);
  EXPECT_FALSE(glIsTexture(stage.logoTexture));
  EXPECT_FALSE(glIsTexture(stage.circleTexture));
  ClearTo(80, 80, 80);
  stage.Render();
  ExpectPixel(kWidth / 2, kHeight / 2, {80, 80, 80});
}

}  // namespace
