// RippleGridStage: the grid's layout, the wave's height and normals, the kicks
// taken one per update with the decay between them, the end at order 26, and the
// grid drawn on a real context.
#include "stages/ripple_grid_stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/cue_probe.h"
#include "support/stage_gl_test.h"

namespace {

class RippleGridStageTest : public StageGLTest {
 protected:
  void SetUp() override {
    StageGLTest::SetUp();
    ResetRippleGridStageMemory();
    ripple.SetTiming(2.0f, 15.0f, 30.0f);
    ripple.triggerPos = MusicPos(22, 0);
    ASSERT_EQ(ripple.Init(), 0);
  }

  // Starts the stage on its trigger: local time 0 at demo time 10.
  void Start() {
    ripple.Update(9.9f, MusicPos(21, 63));
    ripple.Update(10.0f, MusicPos(22, 0));
    ASSERT_EQ(ripple.localTime, 0.0f);
  }

  // One update that computes the surface for `amplitude` without a kick.
  void ComputeWith(float amplitude) {
    Start();
    ripple.amplitude = amplitude;
    ripple.Update(10.0f, MusicPos(22, 1));
  }

  // Counts the pixels that are not the clear colour black.
  static int LitPixels() {
    std::vector<unsigned char> pixels(kWidth * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
      if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 0) ++lit;
    }
    return lit;
  }

  RippleGridStage ripple;
};

TEST_F(RippleGridStageTest, TakesEachKickAtItsOwnRow) {
  const CueProbe<RippleGridStage> probe(
      [](const RippleGridStage& s) { return PhaseState(s.phase, {{s.duration == 0.0f, "ending"}}); },
      ResetRippleGridStageMemory);
  probe.Run({
      {0x180016, "phase 0", "phase 1"},
      {0x190016, "phase 1", "phase 2"},
      {0x19002E, "phase 2", "phase 3"},
      {0x1A0000, "phase 3", "phase 3 ending"},
  });
}

TEST_F(RippleGridStageTest, PointsRunFromMinusHalfInStepsOfOneThirtieth) {
  const auto& first = ripple.grid[0][0];
  const auto& last = ripple.grid[29][29];
  EXPECT_FLOAT_EQ(first.x, -0.5f);
  EXPECT_FLOAT_EQ(first.y, -0.5f);
  EXPECT_FLOAT_EQ(last.x, 0.46666667f);
  EXPECT_FLOAT_EQ(last.y, 0.46666667f);
  EXPECT_FLOAT_EQ(ripple.grid[3][7].x, 3.0f / 30.0f - 0.5f);
  EXPECT_FLOAT_EQ(ripple.grid[3][7].y, 7.0f / 30.0f - 0.5f);
}

TEST_F(RippleGridStageTest, HeightIsARadialCosineScaledByTheAmplitude) {
  ComputeWith(0.5f);
  // The centre point uses the weight 30 instead of 1 / r.
  EXPECT_NEAR(ripple.grid[15][15].z, 0.5f, 1e-4f);
  // r = 0.1: 10 x cos(2.4) x 33.333336 x 0.5 x 0.001.
  EXPECT_NEAR(ripple.grid[18][15].z, -0.1229f, 1e-4f);
  EXPECT_NEAR(ripple.grid[15][12].z, -0.1229f, 1e-4f);
}

TEST_F(RippleGridStageTest, AFlatGridFacesUpExceptWhereNeighboursWrap) {
  ComputeWith(0.0f);
  for (int i = 0; i < RippleGridStage::kGridSize; ++i) {
    for (int k = 0; k < RippleGridStage::kGridSize; ++k) {
      const auto& point = ripple.grid[i][k];
      const bool lastRow = i == 29, lastColumn = k == 29;
      const float expectedZ = lastRow != lastColumn ? -1.0f : 1.0f;
      ASSERT_EQ(point.z, 0.0f);
      ASSERT_NEAR(point.nx, 0.0f, 1e-6f) << i << ", " << k;
      ASSERT_NEAR(point.ny, 0.0f, 1e-6f) << i << ", " << k;
      ASSERT_NEAR(point.nz, expectedZ, 1e-6f) << i << ", " << k;
    }
  }
}

TEST_F(RippleGridStageTest, NormalsAreUnitLengthOnAWave) {
  ComputeWith(1.0f);
  for (const auto& row : ripple.grid) {
    for (const auto& point : row) {
      ASSERT_NEAR(std::sqrt(point.nx * point.nx + point.ny * point.ny + point.nz * point.nz), 1.0f,
                  1e-5f);
    }
  }
}

struct KickStep {
  float time;
  int32_t position;
  int phase;  // after the update
  float amplitude;
};

TEST_F(RippleGridStageTest, KicksOnePerUpdateAndDecaysOneUnitPerSecond) {
  const std::vector<KickStep> steps = {
      {11.0f, MusicPos(24, 21), 0, 0.0f},
      {11.1f, MusicPos(24, 22), 1, 0.5f},   // first kick
      {11.3f, MusicPos(24, 40), 1, 0.3f},   // decaying
      {11.4f, MusicPos(25, 46), 2, 0.7f},   // past two cues: one kick...
      {11.5f, MusicPos(25, 47), 3, 1.1f},   // ...and the other on the next update
      {12.7f, MusicPos(25, 60), 3, 0.0f},   // died out, not below 0
  };
  Start();
  for (const KickStep& step : steps) {
    ripple.Update(step.time, step.position);
    EXPECT_EQ(ripple.phase, step.phase) << "at time " << step.time;
    EXPECT_NEAR(ripple.amplitude, step.amplitude, 1e-4f) << "at time " << step.time;
  }
  EXPECT_EQ(ripple.duration, 15.0f);
  ripple.Update(12.8f, MusicPos(26, 0));
  EXPECT_EQ(ripple.duration, 0.0f);
  ripple.Update(12.9f, MusicPos(26, 1));
  EXPECT_EQ(ripple.frame, -2.0f);
}

TEST_F(RippleGridStageTest, AKickShowsInTheGridOneUpdateLater) {
  Start();
  ripple.Update(11.0f, MusicPos(24, 22));
  ASSERT_EQ(ripple.amplitude, 0.5f);
  EXPECT_EQ(ripple.grid[15][15].z, 0.0f);
  ripple.Update(11.0f, MusicPos(24, 23));
  EXPECT_NEAR(ripple.grid[15][15].z, 0.5f, 1e-4f);
}

TEST_F(RippleGridStageTest, WaitsForOrder22WhateverItsStartTime) {
  ripple.Update(5.0f, MusicPos(21, 0));
  EXPECT_EQ(ripple.frame, -1.0f);
  ripple.Update(30.0f, MusicPos(21, 1));
  EXPECT_EQ(ripple.frame, -1.0f);
  ripple.Update(31.0f, MusicPos(22, 0));
  EXPECT_EQ(ripple.frame, 0.0f);
}

TEST_F(RippleGridStageTest, DrawsALitWireGridAndLeavesTheBaseline) {
  glEnable(GL_LIGHT0);
  glEnable(GL_TEXTURE_2D);
  ComputeWith(0.5f);
  ClearTo(0, 0, 0);
  const auto modelView = ReadMatrix(GL_MODELVIEW_MATRIX);
  ripple.Render();
  EXPECT_GT(LitPixels(), kWidth * kHeight / 4);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(ReadMatrix(GL_MODELVIEW_MATRIX), modelView);
  ExpectBaselineState();
}

TEST_F(RippleGridStageTest, DrawsNothingOnceItsProgrammeHasEnded) {
  // The update that reaches order 26 sets the duration to 0; its frame is not
  // drawn rather than turned by an infinite angle.
  Start();
  ripple.phase = 3;
  ripple.Update(11.0f, MusicPos(26, 0));
  ASSERT_GE(ripple.frame, 0.0f);
  ClearTo(0, 0, 0);
  ripple.Render();
  EXPECT_EQ(LitPixels(), 0);
  ExpectBaselineState();
}

}  // namespace
