/*
 * Checks the disc-ring stage: its cues taken one per update, the hidden flag that goes with each
 * phase, and its end at order 48. It also checks a ring angle that keeps growing past 360 degrees,
 * the release of its texture, and the blend of its discs on a GL context. The fixture builds on
 * TickedStageTest. Before each test it resets the stage's shared memory, gives the stage an
 * unbounded run and calls Init.
 */
#include "stages/disc_ring_stage.h"

#include <gtest/gtest.h>

#include "support/cue_probe.h"
#include "support/stage_gl_test.h"

namespace {

class DiscRingStageTest : public TickedStageTest<DiscRingStage> {
 protected:
  void SetUp() override {
    TickedStageTest::SetUp();
    ResetDiscRingStageMemory();
    stage.SetTiming(0.0f, kForever, 30.0f);
    stage.Init();
  }
};

TEST_F(DiscRingStageTest, ShowsAndHidesByMusicPosition) {
  // Jumping from order 21 to 36 passes the cues at orders 22 and 34, so phases 2, 3 and 4 come one
  // per Tick before phase 5 shows the ring again.
  const struct {
    int32_t position;
    int phase;
    int hidden;
  } steps[] = {
      {0, 0, 1},
      {MusicPos(15, 63), 0, 1},
      {MusicPos(16, 0), 1, 0},
      {MusicPos(21, 0), 1, 0},
      {MusicPos(36, 0), 2, 1},  // from order 21 straight to 36: four updates to show again
      {MusicPos(36, 1), 3, 1},
      {MusicPos(36, 2), 4, 1},
      {MusicPos(36, 3), 5, 0},
      {MusicPos(36, 4), 5, 0},
      {MusicPos(48, 0), 5, 1},
  };
  for (const auto& step : steps) {
    Tick(step.position);
    EXPECT_EQ(stage.phase, step.phase) << "at position 0x" << std::hex << step.position;
    EXPECT_EQ(stage.hidden, step.hidden) << "at position 0x" << std::hex << step.position;
  }
  EXPECT_EQ(stage.duration, 0.0f);  // ended at order 48
  // The update after the end leaves frame at -2.
  Tick(MusicPos(48, 1));
  EXPECT_EQ(stage.frame, -2.0f);
}

TEST_F(DiscRingStageTest, TakesEachCueAtItsOwnRow) {
  const CueProbe<DiscRingStage> probe(
      [](const DiscRingStage& s) {
        return PhaseState(s.phase, {{s.hidden != 0, "hidden"}, {s.duration == 0.0f, "ending"}});
      },
      ResetDiscRingStageMemory);
  // Two cues share position 0x220000; the second is taken only on the update after the first.
  probe.Run({
      {0x100000, "phase 0 hidden", "phase 1"},
      {0x160000, "phase 1", "phase 2 hidden"},
      {0x220000, "phase 2 hidden", "phase 3 hidden"},
      {0x220000, "phase 3 hidden", "phase 4 hidden"},
      {0x240000, "phase 4 hidden", "phase 5"},
      {0x300000, "phase 5", "phase 5 hidden ending"},
  });
}

TEST_F(DiscRingStageTest, RingTurnsTwentyFiveDegreesPerSecondUnwrapped) {
  // At 25 degrees per second, 14.4 s gives exactly 360, and 20 s gives 500 rather than 140.
  const struct {
    float time;
    float angle;
  } turns[] = {{0.0f, 0.0f}, {1.0f, 25.0f}, {14.4f, 360.0f}, {20.0f, 500.0f}};
  for (const auto& turn : turns) {
    stage.Update(turn.time, 0);
    EXPECT_NEAR(stage.angle, turn.angle, 1e-3f) << "at " << turn.time << " s";
  }
}

TEST_F(DiscRingStageTest, ReleasesItsTextureOnTheFirstUpdateAfterItsEnd) {
  stage.texture = SolidTexture(255, 255, 255);
  // Ends the run at 1.0 s so that the next update lies past it.
  stage.SetTiming(0.0f, 1.0f, 30.0f);
  stage.Update(1.0f, 0);
  EXPECT_TRUE(glIsTexture(stage.texture));
  stage.Update(1.1f, 0);
  EXPECT_EQ(stage.loaded, 0);
  EXPECT_FALSE(glIsTexture(stage.texture));
}

// At angle 0 the first disc, a diamond around (0, 0.3), is the only one that
// covers the centre of the view.
TEST_F(DiscRingStageTest, DiscsBlendThirtyPercentOfTheirAlpha) {
  // With texel alpha 255 the centre becomes 100 + 0.3 x (255 - 100) = 146.5, read as 147; alpha 0
  // leaves the clear grey.
  const struct {
    int alpha;
    Rgb centre;
  } cases[] = {{255, {147, 147, 147}}, {0, {100, 100, 100}}};
  // Order 16 is phase 1, where the ring is shown.
  stage.Update(0.0f, MusicPos(16, 0));
  ASSERT_EQ(stage.hidden, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "texel alpha " << c.alpha);
    stage.texture = SolidTexture(255, 255, 255, c.alpha);
    ClearTo(100, 100, 100);
    stage.Render();
    ExpectPixel(kWidth / 2, kHeight / 2, c.centre);
    ExpectPixel(kWidth - 1, kHeight - 1, {100, 100, 100});  // top right: no disc there
    ExpectBaselineState();
  }
}

TEST_F(DiscRingStageTest, DrawsNothingWhileHidden) {
  stage.texture = SolidTexture(255, 255, 255);
  // At position 0 the stage is in phase 0 and hidden.
  stage.Update(0.0f, 0);
  ClearTo(100, 100, 100);
  stage.Render();
  ExpectPixel(kWidth / 2, kHeight / 2, {100, 100, 100});
}

}  // namespace
