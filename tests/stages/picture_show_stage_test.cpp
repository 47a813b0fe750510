// PictureShowStage: the show/hide steps taken one per update, the picture drawn
// over the whole screen, and the release of the pictures after the end.
#include "stages/picture_show_stage.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/cue_probe.h"
#include "support/stage_gl_test.h"

namespace {

class PictureShowStageTest : public StageGLTest {
 protected:
  void SetUp() override {
    StageGLTest::SetUp();
    // The show starts at 1 with rate 30 and waits for order 37.
    show.SetTiming(1.0f, kForever, 30.0f);
    show.triggerPos = MusicPos(37, 0);
    ASSERT_EQ(show.Init(), 0);
  }

  // Stands in solid colours for the three pictures.
  void UseSolidPictures() {
    // Solid colours replace the three pictures, so textures[2] draws blue.
    show.textures = {SolidTexture(255, 0, 0), SolidTexture(0, 255, 0), SolidTexture(0, 0, 255)};
  }

  PictureShowStage show;
};

struct ShowStep {
  int32_t position;
  int phase;
  int hidden;
  int index;
};

TEST_F(PictureShowStageTest, TakesEachCueAtItsOwnRow) {
  const CueProbe<PictureShowStage> probe(
      [](const PictureShowStage& s) {
        return PhaseState(s.phase, {{s.hidden != 0, "hidden"}, {s.duration == 0.0f, "ending"}}) +
               " picture " + std::to_string(s.index);
      });
  probe.Run({
      {0x260000, "phase 0 hidden picture 2", "phase 1 picture 2"},
      {0x270000, "phase 1 picture 2", "phase 2 hidden picture 2"},
      {0x2A0000, "phase 2 hidden picture 2", "phase 3 picture 1"},
      {0x2B0000, "phase 3 picture 1", "phase 4 hidden picture 1"},
      {0x2E0000, "phase 4 hidden picture 1", "phase 5 picture 0"},
      {0x2F0000, "phase 5 picture 0", "phase 5 hidden ending picture 0"},
  });
}

TEST_F(PictureShowStageTest, ShowsEachPictureForOnePatternOneStepPerUpdate) {
  // Each update advances at most one phase. Jumping from order 38 to 43 only reaches phase 2, and
  // the next two updates reach phases 3 and 4. Order 47 hides the picture and sets duration to 0,
  // and the following update then sets frame to −2.
  const std::vector<ShowStep> steps = {
      {MusicPos(37, 0), 0, 1, 2},   // triggered: running, nothing shown
      {MusicPos(37, 40), 0, 1, 2},
      {MusicPos(38, 0), 1, 0, 2},   // picture 2
      {MusicPos(43, 0), 2, 1, 2},   // a jump to order 43 only hides it...
      {MusicPos(43, 1), 3, 0, 1},   // ...then shows picture 1...
      {MusicPos(43, 2), 4, 1, 1},   // ...and hides it again
      {MusicPos(45, 0), 4, 1, 1},
      {MusicPos(46, 0), 5, 0, 0},   // picture 0
      {MusicPos(46, 63), 5, 0, 0},
      {MusicPos(47, 0), 5, 1, 0},   // hidden, the stage ends
  };
  float time = 10.0f;
  for (const ShowStep& step : steps) {
    show.Update(time, step.position);
    time += 0.1f;
    EXPECT_GE(show.frame, 0.0f);
    EXPECT_EQ(show.phase, step.phase) << "at position " << std::hex << step.position;
    EXPECT_EQ(show.hidden, step.hidden) << "at position " << std::hex << step.position;
    EXPECT_EQ(show.index, step.index) << "at position " << std::hex << step.position;
  }
  EXPECT_EQ(show.duration, 0.0f);
  show.Update(time, MusicPos(47, 1));
  EXPECT_EQ(show.frame, -2.0f);
  EXPECT_EQ(show.index, 0);
}

TEST_F(PictureShowStageTest, WaitsForOrder37) {
  // Frame stays −1 until the trigger order arrives. That update sets startTime to its own time,
  // 5.1, and starts frame at 0.
  show.Update(5.0f, MusicPos(36, 63));
  EXPECT_EQ(show.frame, -1.0f);
  show.Update(5.1f, MusicPos(37, 0));
  EXPECT_EQ(show.frame, 0.0f);
  EXPECT_EQ(show.startTime, 5.1f);
}

TEST_F(PictureShowStageTest, DrawsThePictureAtIndexOverTheWholeScreen) {
  UseSolidPictures();
  show.Update(5.0f, MusicPos(37, 0));
  // Order 38 moves the show into phase 1, which shows index 2 (blue). The corners and the centre
  // all read blue.
  show.Update(5.1f, MusicPos(38, 0));
  ClearTo(40, 40, 40);
  show.Render();
  for (const auto& [x, y] : {std::pair{1, 1}, {kWidth / 2, kHeight / 2}, {kWidth - 2, kHeight - 2}}) {
    ExpectPixel(x, y, {0, 0, 255});
  }
  ExpectBaselineState();
}

TEST_F(PictureShowStageTest, DrawsNothingWhileHidden) {
  UseSolidPictures();
  show.Update(5.0f, MusicPos(37, 0));
  // Row 8 of order 37 is still phase 0, which is hidden, so the cleared grey remains.
  show.Update(5.1f, MusicPos(37, 8));
  ClearTo(40, 40, 40);
  show.Render();
  ExpectPixel(kWidth / 2, kHeight / 2, {40, 40, 40});
  ExpectBaselineState();
}

TEST_F(PictureShowStageTest, ReleasesThePicturesOnTheFirstUpdateAfterTheEnd) {
  UseSolidPictures();
  const auto pictures = show.textures;
  show.Update(5.0f, MusicPos(37, 0));
  // With start 5 and duration 2, the update at 6 keeps the pictures and the update at 8 releases
  // them.
  show.duration = 2.0f;
  show.Update(6.0f, MusicPos(37, 1));
  EXPECT_EQ(show.loaded, 1);
  show.Update(8.0f, MusicPos(37, 2));
  EXPECT_EQ(show.loaded, 0);
  for (GLuint texture : pictures) EXPECT_FALSE(glIsTexture(texture));
}

}  // namespace
