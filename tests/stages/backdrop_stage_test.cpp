/*
 * Tests BackdropStage through a fixture that drives Update with music positions, and through GL
 * pictures. The stage moves from phase 0 to 7 as the music reaches fixed orders, at most one phase
 * per update. It shows one of three textures full-screen per phase, scrolls a tiled pattern, fades
 * over ten seconds in phase 7, and ends at order 50. ResetBackdropStageMemory runs before each
 * test and is handed to the cue probe, so every run starts alike.
 */
#include "stages/backdrop_stage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/cue_probe.h"
#include "support/stage_gl_test.h"

namespace {

class BackdropStageTest : public TickedStageTest<BackdropStage> {
 protected:
  // Timing starts at 0, never ends and runs at rate 30. Init loads the pictures before any test
  // updates the stage.
  void SetUp() override {
    TickedStageTest::SetUp();
    ResetBackdropStageMemory();
    stage.SetTiming(0.0f, kForever, 30.0f);
    stage.Init();
  }

  // Walks the phases up to `phase` with one update per step, 0.1 s apart.
  void StepToPhase(int phase) {
    // The positions that end phases 0 to 6; ticking each in turn advances exactly one phase per
    // tick.
    const int32_t ends[] = {MusicPos(6, 0),  MusicPos(10, 0), MusicPos(22, 0), MusicPos(26, 0),
                            MusicPos(34, 0), MusicPos(36, 0), MusicPos(48, 0)};
    for (int i = 0; i < phase; ++i) Tick(ends[i]);
    ASSERT_EQ(stage.phase, phase);
  }
};

// A phase holds until the next threshold is reached, and a jump moves only one phase per update.
// Going from 9 to 23 gives phase 2, one tick later phase 3, and 26 is needed for phase 4.
// Likewise, order 60 takes three ticks to reach phase 7.
TEST_F(BackdropStageTest, PhasesFollowTheMusicOneStepPerUpdate) {
  const struct {
    int32_t position;
    int phase;
  } steps[] = {
      {0, 0},
      {MusicPos(5, 63), 0},
      {MusicPos(6, 0), 1},
      {MusicPos(9, 10), 1},
      {MusicPos(23, 0), 2},  // a jump from order 9 to 23 takes one step per update
      {MusicPos(23, 1), 3},
      {MusicPos(23, 2), 3},
      {MusicPos(26, 0), 4},
      {MusicPos(60, 0), 5},
      {MusicPos(60, 1), 6},
      {MusicPos(60, 2), 7},
  };
  for (const auto& step : steps) {
    Tick(step.position);
    EXPECT_EQ(stage.phase, step.phase) << "at position 0x" << std::hex << step.position;
  }
}

// Each row gives a cue position and the probed state just before and after it. In phase 7 the
// probe adds fading once brightness is 1, and ending once duration drops to 0.
TEST_F(BackdropStageTest, TakesEachCueAtItsOwnRow) {
  const CueProbe<BackdropStage> probe(
      [](const BackdropStage& s) {
        return PhaseState(s.phase, {{s.brightness == 1.0f, "fading"}, {s.duration == 0.0f, "ending"}});
      },
      ResetBackdropStageMemory);
  probe.Run({
      {0x060000, "phase 0", "phase 1"},
      {0x0A0000, "phase 1", "phase 2"},
      {0x160000, "phase 2", "phase 3"},
      {0x1A0000, "phase 3", "phase 4"},
      {0x220000, "phase 4", "phase 5"},
      {0x240000, "phase 5", "phase 6"},
      {0x300000, "phase 6", "phase 7 fading"},
      {0x320000, "phase 7", "phase 7 ending"},  // 0.1 s into the fade
  });
}

// Each 0.1 s update adds 0.03 to scroll, wrapped into [0, 1). After 34 frames, 1.02 wraps to 0.02.
TEST_F(BackdropStageTest, TiledPatternScrollsAndWraps) {
  stage.Update(0.0f, 0);
  for (int frame = 1; frame <= 34; ++frame) {
    stage.Update(0.1f * frame, 0);
    const float expected = std::fmod(0.03f * frame, 1.0f);
    EXPECT_NEAR(stage.scroll, expected, 1e-4f) << "frame " << frame;
  }
  EXPECT_NEAR(stage.scroll, 0.02f, 1e-4f);  // 1.02 wrapped
}

// Brightness falls linearly from 1 at the start of phase 7 to 0 at ten seconds (0.75 at 2.5 s) and
// stays at 0. Order 50 sets duration to 0, and the next update sets frame to -2.
TEST_F(BackdropStageTest, FinalFadeDarkensOverTenSecondsThenEndsAtOrderFifty) {
  StepToPhase(7);
  const float fadeStart = stage.localTime;
  EXPECT_EQ(stage.brightness, 1.0f);
  const struct {
    float after;
    float brightness;
  } fades[] = {{2.5f, 0.75f}, {5.0f, 0.5f}, {10.0f, 0.0f}, {14.0f, 0.0f}};
  for (const auto& fade : fades) {
    stage.Update(fadeStart + fade.after, MusicPos(49, 0));
    EXPECT_NEAR(stage.brightness, fade.brightness, 1e-4f) << fade.after << " s into the fade";
  }
  stage.Update(fadeStart + 15.0f, MusicPos(50, 0));
  EXPECT_EQ(stage.duration, 0.0f);
  stage.Update(fadeStart + 15.1f, MusicPos(50, 1));
  EXPECT_EQ(stage.frame, -2.0f);
}

// With a one-second duration, the update at 0.5 keeps the textures. The first update past the end
// deletes all three and clears loaded.
TEST_F(BackdropStageTest, ReleasesItsTexturesOnTheFirstUpdateAfterItsEnd) {
  stage.textures = {SolidTexture(255, 0, 0), SolidTexture(0, 255, 0), SolidTexture(0, 0, 255)};
  stage.SetTiming(0.0f, 1.0f, 30.0f);
  stage.Update(0.5f, 0);
  EXPECT_EQ(stage.loaded, 1);
  stage.Update(1.5f, 0);
  EXPECT_EQ(stage.loaded, 0);
  for (GLuint texture : stage.textures) EXPECT_FALSE(glIsTexture(texture));
}

// Free before the end leaves the GL textures alive; only passing the end deletes them.
TEST_F(BackdropStageTest, FreeBeforeTheEndKeepsTheTextures) {
  stage.textures = {SolidTexture(255, 0, 0), SolidTexture(0, 255, 0), SolidTexture(0, 0, 255)};
  stage.Update(0.5f, 0);
  EXPECT_EQ(stage.Free(), 0);
  for (GLuint texture : stage.textures) EXPECT_TRUE(glIsTexture(texture));
}

TEST_F(BackdropStageTest, FailedLoadsStillInitialise) {
  // No data set here: every picture fails and leaves id 0.
  EXPECT_EQ(stage.Init(), 0);
  // Init marks loaded even when no picture loaded. Rendering phase 1 with texture id 0 must still
  // leave GL state at baseline.
  EXPECT_EQ(stage.loaded, 1);
  stage.Update(0.0f, MusicPos(6, 0));
  stage.Render();
  ExpectBaselineState();
}

// Phases 1, 2, 4 and 6 show red, green, blue and green. Brightness only scales the picture in
// phase 7, so red at 0.5 becomes 128 and at 0 becomes black, while brightness 0 elsewhere still
// draws full colour.
TEST_F(BackdropStageTest, EachPhaseFillsTheWholeViewWithItsPicture) {
  stage.textures = {SolidTexture(255, 0, 0), SolidTexture(0, 255, 0), SolidTexture(0, 0, 255)};
  stage.frame = 0.0f;
  const struct {
    int phase;
    float brightness;
    Rgb colour;
  } cases[] = {
      {1, 0.0f, {255, 0, 0}},   {2, 0.0f, {0, 255, 0}}, {4, 0.0f, {0, 0, 255}},
      {6, 0.0f, {0, 255, 0}},   {7, 0.5f, {128, 0, 0}}, {7, 0.0f, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << ", brightness " << c.brightness);
    ClearTo(60, 60, 60);
    stage.phase = c.phase;
    stage.brightness = c.brightness;
    stage.Render();
    // All four corners and the centre take the colour, so the picture covers the whole view over
    // the grey clear.
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1},
                        {kWidth - 1, kHeight - 1}, {kWidth / 2, kHeight / 2}}) {
      ExpectPixel(x, y, c.colour);
    }
    ExpectBaselineState();
  }
}

// Phase 0 draws nothing. In phase 1, a position below triggerPos leaves the stage waiting, so the
// grey clear stays untouched.
TEST_F(BackdropStageTest, DrawsNothingBeforeOrderSixOrWhileWaiting) {
  stage.textures = {SolidTexture(255, 0, 0), SolidTexture(0, 255, 0), SolidTexture(0, 0, 255)};
  ClearTo(60, 60, 60);
  stage.Update(0.0f, 0);
  stage.Render();
  ExpectPixel(kWidth / 2, kHeight / 2, {60, 60, 60});

  stage.phase = 1;
  stage.triggerPos = MusicPos(5, 48);
  stage.Update(0.1f, MusicPos(1, 0));
  stage.Render();
  ExpectPixel(kWidth / 2, kHeight / 2, {60, 60, 60});
}

}  // namespace
