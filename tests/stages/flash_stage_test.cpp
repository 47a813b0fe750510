// FlashStage: the cues taken one per update, the flash's linear fade, the end
// after the last cue, and the additive white quad on a real context.
#include "stages/flash_stage.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "support/cue_probe.h"
#include "support/stage_gl_test.h"

namespace {

// Fixture with a flash stage that never ends by time; Init must succeed.
class FlashStageTest : public StageGLTest {
 protected:
  void SetUp() override {
    StageGLTest::SetUp();
    ResetFlashStageMemory();
    flash.SetTiming(0.0f, kForever, 30.0f);
    ASSERT_EQ(flash.Init(), 0);
  }

  FlashStage flash;
};

// The time and music position of one update, and the cue index and level expected after it.
struct FlashStep {
  float time;
  int32_t position;
  int cueIndex;  // after the update
  float level;
};

TEST_F(FlashStageTest, TakesOneCuePerUpdateAndFadesEachFlashIn033Seconds) {
  // level = 1 - (time since the cue) / 0.33. So 0.165 s gives 0.5, 0.5 s gives -0.5151515, and 0.1
  // s after the cue at 3.1 gives 0.6969697. Before any cue the level is -1.
  const std::vector<FlashStep> steps = {
      {1.0f, MusicPos(5, 0), 0, -1.0f},      // no cue yet: no flash
      {2.0f, MusicPos(10, 0), 1, 1.0f},      // first cue at full brightness
      {2.165f, MusicPos(10, 8), 1, 0.5f},    // half way through the fade
      {2.33f, MusicPos(10, 16), 1, 0.0f},    // faded out
      {2.5f, MusicPos(13, 0), 1, -0.5151515f},  // below 0 afterwards, not clamped
      {3.0f, MusicPos(17, 0), 2, 1.0f},      // a jump over two cues takes the first...
      {3.1f, MusicPos(17, 4), 3, 1.0f},      // ...and the second on the next update
      {3.2f, MusicPos(17, 8), 3, 0.6969697f},
      {3.25f, MusicPos(19, 0), 4, 1.0f},     // a new cue restarts a running flash
  };
  for (const FlashStep& step : steps) {
    flash.Update(step.time, step.position);
    EXPECT_EQ(flash.cueIndex, step.cueIndex) << "at time " << step.time;
    EXPECT_NEAR(flash.level, step.level, 1e-4f) << "at time " << step.time;
  }
}

TEST_F(FlashStageTest, TakesEachCueAtItsOwnRow) {
  const CueProbe<FlashStage> probe(
      [](const FlashStage& s) {
        return "next cue " + std::to_string(s.cueIndex) + (s.level == 1.0f ? " flash" : "") +
               (s.duration == 0.0f ? " ending" : "");
      },
      ResetFlashStageMemory);
  // Every cue at row 0 of its order: 10, 14, 16, 19, 22, 26, 34, 36, 38, 39,
  // 42, 43, 46, 47, 48.
  const int32_t positions[] = {0x0A0000, 0x0E0000, 0x100000, 0x130000, 0x160000,
                               0x1A0000, 0x220000, 0x240000, 0x260000, 0x270000,
                               0x2A0000, 0x2B0000, 0x2E0000, 0x2F0000, 0x300000};
  std::vector<Cue> cues;
  // Each cue moves the index from i to i + 1 and fires a flash; only the fifteenth also ends the
  // stage.
  for (int i = 0; i < 15; ++i) {
    const std::string ending = i == 14 ? " ending" : "";
    cues.push_back({positions[i], "next cue " + std::to_string(i),
                    "next cue " + std::to_string(i + 1) + " flash" + ending});
  }
  probe.Run(cues);
}

TEST_F(FlashStageTest, TheLastCueEndsTheStageAfterOneFrameOfFlash) {
  float time = 1.0f;
  // Every cue lies at or before order 48 row 0, so each of these updates takes one cue.
  for (int cue = 0; cue < FlashStage::kCueCount; ++cue) {
    flash.Update(time, MusicPos(48, 0));
    time += 0.01f;
  }
  EXPECT_EQ(flash.cueIndex, FlashStage::kCueCount);
  EXPECT_EQ(flash.duration, 0.0f);
  EXPECT_FLOAT_EQ(flash.level, 1.0f);

  flash.Update(time, MusicPos(48, 1));
  EXPECT_EQ(flash.frame, -2.0f);
}

TEST_F(FlashStageTest, AnUpdateAtTheVeryMomentOfTheEndStaysWithinTheCueTable) {
  flash.SetTiming(5.0f, kForever, 30.0f);
  flash.cueIndex = FlashStage::kCueCount - 1;
  // Demo time 5.0 is the start, so local time is 0 at both updates.
  flash.Update(5.0f, MusicPos(48, 0));
  ASSERT_EQ(flash.duration, 0.0f);

  flash.Update(5.0f, MusicPos(48, 0));  // still "running": no time has passed
  // The index stays at the end of the table, and the level stays at 1.
  EXPECT_EQ(flash.cueIndex, FlashStage::kCueCount);
  EXPECT_FLOAT_EQ(flash.level, 1.0f);
}

TEST_F(FlashStageTest, TheRunningFlashOutlivesInit) {
  flash.Update(2.0f, MusicPos(10, 0));
  ASSERT_EQ(flash.Init(), 0);
  // Init clears the cue index and the level, but the next update shows that the flash's start time
  // of 2.0 survives.
  EXPECT_EQ(flash.level, -1.0f);
  EXPECT_EQ(flash.cueIndex, 0);

  // Position (9, 0) is before the first cue, so the level comes only from the kept start: 0.165 s
  // after 2.0 gives 0.5.
  flash.Update(2.165f, MusicPos(9, 0));
  EXPECT_NEAR(flash.level, 0.5f, 1e-4f);
}

// One parameter set: the test name, the seconds since the cue at render time, and the expected
// pixel.
struct FlashPicture {
  const char* name;
  float sinceCue;
  std::array<int, 3> expected;
};

class FlashStagePictureTest : public FlashStageTest,
                              public ::testing::WithParamInterface<FlashPicture> {};

TEST_P(FlashStagePictureTest, AddsWhiteScaledByTheLevel) {
  flash.Update(1.0f, MusicPos(10, 0));
  // The cue is taken at 1.0; this second update takes no new cue and sets the level for the chosen
  // time since the cue.
  flash.Update(1.0f + GetParam().sinceCue, MusicPos(10, 1));
  ClearTo(64, 32, 0);
  flash.Render();
  // The centre and two opposite corners all change, so the quad covers the whole view.
  for (const auto& [x, y] : {std::pair{kWidth / 2, kHeight / 2}, {0, 0}, {kWidth - 1, kHeight - 1}}) {
    ExpectPixel(x, y, GetParam().expected);
  }
  ExpectBaselineState();
}

// White scaled by the level is added to the clear colour. Level 0.5 adds about 128 to each
// channel, full level saturates at 255, and the negative level 0.4 s after the cue leaves the
// clear colour.
INSTANTIATE_TEST_SUITE_P(Levels, FlashStagePictureTest,
                         ::testing::Values(FlashPicture{"Full", 0.0f, {255, 255, 255}},
                                           FlashPicture{"Half", 0.165f, {192, 160, 128}},
                                           FlashPicture{"Over", 0.4f, {64, 32, 0}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FlashStageTest, DrawsNothingBeforeItsFirstCue) {
  // Position (9, 0) precedes the first cue at order 10, so the level is still -1.
  flash.Update(1.0f, MusicPos(9, 0));
  ClearTo(10, 20, 30);
  flash.Render();
  ExpectPixel(kWidth / 2, kHeight / 2, {10, 20, 30});
  ExpectBaselineState();
}

}  // namespace
