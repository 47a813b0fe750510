/*
 * Checks the wave-lines stage: its phase steps, hiding and low offset as the music position passes
 * its cues, the rate of its wave angle, the point setup in Init with and without the
 * point-parameter extension, and what Render draws. The extension flag and entry points are
 * globals; the fixture saves them in SetUp and restores them in TearDown, so tests that swap in
 * the recorders below leave no trace.
 */
#include "stages/wave_lines_stage.h"

#include <gtest/gtest.h>

#include <vector>

#include "display/gl_extensions.h"
#include "support/cue_probe.h"
#include "support/stage_gl_test.h"

namespace {

// What the stage passed to the point-parameter entry points.
struct PointParameterCall {
  GLenum name;
  std::vector<GLfloat> values;
};
// Filled by the recorders in call order and cleared in SetUp, so each test sees only its own
// calls.
std::vector<PointParameterCall> gPointParameterCalls;

void APIENTRY RecordPointParameterf(GLenum name, GLfloat value) {
  gPointParameterCalls.push_back({name, {value}});
}

void APIENTRY RecordPointParameterfv(GLenum name, const GLfloat* values) {
  // Copies exactly three floats, the size of the distance attenuation this stage passes.
  gPointParameterCalls.push_back({name, {values[0], values[1], values[2]}});
}

class WaveLinesStageTest : public TickedStageTest<WaveLinesStage> {
 protected:
  void SetUp() override {
    TickedStageTest::SetUp();
    savedFlag_ = hasPointParameters;
    savedF_ = glPointParameterfEXT;
    savedFv_ = glPointParameterfvEXT;
    gPointParameterCalls.clear();
    ResetWaveLinesStageMemory();
    stage.SetTiming(0.0f, kForever, 30.0f);
  }

  void TearDown() override {
    hasPointParameters = savedFlag_;
    glPointParameterfEXT = savedF_;
    glPointParameterfvEXT = savedFv_;
    TickedStageTest::TearDown();
  }

 private:
  int savedFlag_ = 0;
  PFNGLPOINTPARAMETERFEXTPROC savedF_ = nullptr;
  PFNGLPOINTPARAMETERFVEXTPROC savedFv_ = nullptr;
};

TEST_F(WaveLinesStageTest, PhasesRunZeroTwoOneThreeOnTheirThresholds) {
  stage.Init();
  const struct {
    int32_t position;
    int phase;
    int hidden;
    float offsetY;
  } steps[] = {
      {MusicPos(9, 0), 0, 1, 0.5f},
      {MusicPos(17, 0), 2, 0, 0.5f},  // order 17 at once from order 9:
      {MusicPos(17, 1), 1, 0, 0.5f},  // three updates through 2 and 1
      {MusicPos(17, 2), 3, 0, 0.5f},
      {MusicPos(17, 3), 3, 0, 0.5f},
      {MusicPos(22, 0), 4, 1, 0.5f},
      {MusicPos(36, 0), 5, 0, 0.5f},
      {MusicPos(36, 1), 6, 0, -0.5f},  // the horizontal pair moves below the middle
      {MusicPos(47, 0), 6, 0, -0.5f},
      {MusicPos(48, 0), 6, 1, -0.5f},
  };
  // Each Tick is one update and takes one step. The jump from order 9 to 17 needs three updates
  // for phases 2, 1 and 3, and order 36 needs two for phases 5 and 6.
  for (const auto& step : steps) {
    Tick(step.position);
    SCOPED_TRACE(testing::Message() << "at position 0x" << std::hex << step.position);
    EXPECT_EQ(stage.phase, step.phase);
    EXPECT_EQ(stage.hidden, step.hidden);
    EXPECT_EQ(stage.offsetY, step.offsetY);
  }
  EXPECT_EQ(stage.duration, 0.0f);
  // Order 48 set the duration to 0; the next update marks the frame -2.
  Tick(MusicPos(48, 1));
  EXPECT_EQ(stage.frame, -2.0f);
}

TEST_F(WaveLinesStageTest, TakesEachCueAtItsOwnRow) {
  const CueProbe<WaveLinesStage> probe(
      [](const WaveLinesStage& s) {
        return PhaseState(s.phase, {{s.hidden != 0, "hidden"},
                                    {s.offsetY == -0.5f, "low"},
                                    {s.duration == 0.0f, "ending"}});
      },
      ResetWaveLinesStageMemory);
  // The two rows at 0x240000 are the two steps taken at order 36, one per update.
  probe.Run({
      {0x0A0000, "phase 0 hidden", "phase 2"},
      {0x0E0000, "phase 2", "phase 1"},
      {0x100000, "phase 1", "phase 3"},
      {0x160000, "phase 3", "phase 4 hidden"},
      {0x240000, "phase 4 hidden", "phase 5"},
      {0x240000, "phase 5", "phase 6 low"},
      {0x300000, "phase 6 low", "phase 6 hidden low ending"},
  });
}

TEST_F(WaveLinesStageTest, WaveAdvancesPointTwoRadiansPerSecond) {
  stage.Init();
  const struct {
    float time;
    float wave;
  } cases[] = {{0.0f, 0.0f}, {1.0f, 0.2f}, {10.0f, 2.0f}, {31.4159f, 6.28318f}};
  // The angle is 0.2 times the seconds, with no wrap: at 31.4159 s it is still about 6.28.
  for (const auto& c : cases) {
    stage.Update(c.time, 0);
    EXPECT_NEAR(stage.wave, c.wave, 1e-4f) << "at " << c.time << " s";
  }
}

TEST_F(WaveLinesStageTest, InitSetsPointAttenuationThroughTheDisplaysEntryPoints) {
  hasPointParameters = 1;
  glPointParameterfEXT = RecordPointParameterf;
  glPointParameterfvEXT = RecordPointParameterfv;
  // Exactly two calls, in order: the three-value distance attenuation, then a fade threshold size
  // of 10.
  EXPECT_EQ(stage.Init(), 0);
  ASSERT_EQ(gPointParameterCalls.size(), 2u);
  EXPECT_EQ(gPointParameterCalls[0].name, static_cast<GLenum>(GL_DISTANCE_ATTENUATION_EXT));
  EXPECT_EQ(gPointParameterCalls[0].values, (std::vector<GLfloat>{346.5625f, -360.0f, 93.75f}));
  EXPECT_EQ(gPointParameterCalls[1].name, static_cast<GLenum>(GL_POINT_FADE_THRESHOLD_SIZE_EXT));
  EXPECT_EQ(gPointParameterCalls[1].values, (std::vector<GLfloat>{10.0f}));
}

TEST_F(WaveLinesStageTest, WithoutTheExtensionPointsKeepTwentyPixels) {
  // With the flag off, Init calls neither entry point, even though both are set.
  hasPointParameters = 0;
  glPointParameterfEXT = RecordPointParameterf;
  glPointParameterfvEXT = RecordPointParameterfv;
  stage.Init();
  EXPECT_TRUE(gPointParameterCalls.empty());
  GLfloat size = 0.0f;
  glGetFloatv(GL_POINT_SIZE, &size);
  EXPECT_EQ(size, 20.0f);
}

TEST_F(WaveLinesStageTest, DrawsTwoChainsOf241And127Points) {
  stage.Init();
  stage.Update(0.0f, MusicPos(10, 0));
  ASSERT_EQ(stage.hidden, 0);
  // A projection wide enough that no point is clipped.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-3, 3, -3, 3, -10, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  std::vector<GLfloat> feedback(1 << 16);
  glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D, feedback.data());
  glRenderMode(GL_FEEDBACK);
  stage.Render();
  const GLint used = glRenderMode(GL_RENDER);
  ASSERT_GT(used, 0);
  int points = 0;
  // In GL_3D a point token is followed by one three-float vertex, four entries in all. A polygon
  // token is followed by its vertex count and that many vertices. Any other token fails the test.
  for (GLint i = 0; i < used;) {
    const auto token = static_cast<GLint>(feedback[i]);
    if (token == GL_POINT_TOKEN) {
      ++points;
      i += 4;
    } else if (token == GL_POLYGON_TOKEN) {
      i += 2 + 3 * static_cast<GLint>(feedback[i + 1]);
    } else {
      FAIL() << "unexpected feedback token " << token;
    }
  }
  EXPECT_EQ(points, 241 + 127);
}

TEST_F(WaveLinesStageTest, BarsAreBlueOverTheBackground) {
  stage.Init();
  // Set after Init, so it replaces whatever point size Init left.
  glPointSize(1.0f);  // keep the chains off the probed pixels
  stage.Update(0.0f, MusicPos(10, 0));
  ClearTo(0, 0, 0);
  stage.Render();
  // The first horizontal bar spans y 0.5 to 0.528: row 38 of 48. At column 34
  // the chain is at its crest, well above it.
  ExpectPixel(34, 38, {0, 128, 192});
  // Row 2 lies outside every bar and keeps the clear colour.
  ExpectPixel(34, 2, {0, 0, 0});
  ExpectBaselineState();
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(WaveLinesStageTest, DrawsNothingWhileHidden) {
  stage.Init();
  // Order 9 falls in the hidden phase 0, so the bar pixel probed above stays black.
  stage.Update(0.0f, MusicPos(9, 0));
  ClearTo(0, 0, 0);
  stage.Render();
  ExpectPixel(34, 38, {0, 0, 0});
}

}  // namespace
