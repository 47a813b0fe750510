// PolyhedronStage: "Hedra01" compiled into one list (and Init failing without
// it), the release after the end, the place it takes from the music (left,
// right, sliding away), and the translucent drawing.
#include "stages/polyhedron_stage.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/error_report.h"
#include "stages/scene_stage_test.h"

namespace {

constexpr const char* kSceneFile = "3d\\styar.3ds";
constexpr float kDuration = 17.784f;

class PolyhedronStageTest : public SceneStageTest {
 protected:
  void SetUp() override {
    SceneStageTest::SetUp();
    ResetPolyhedronStageMemory();
  }

  // Loads a scene whose "Hedra01" is a square keyed far to the right (a place the
  // stage ignores), and starts the stage's clock at time 0.
  void Load() {
    Scene3dsFile file = SceneOf({{FacingSquare("Hedra01", 10), {1000, 0, 0}}});
    WriteScene(kSceneFile, file);
    ASSERT_EQ(stage.Init(), 0);
    stage.SetTiming(0.0f, kDuration, 30.0f);
  }

  PolyhedronStage stage;
};

TEST_F(PolyhedronStageTest, InitFailsWithoutItsScene) {
  EXPECT_EQ(stage.Init(), E_FAIL_CODE);
}

TEST_F(PolyhedronStageTest, InitFailsWithoutHedra01) {
  WriteScene(kSceneFile, SceneOf({{FacingSquare("Hedra02", 10), {0, 0, 0}}}));
  EXPECT_EQ(stage.Init(), E_FAIL_CODE);
  EXPECT_EQ(stage.loaded, 0);
}

TEST_F(PolyhedronStageTest, CompilesHedra01OnceAndReleasesItAfterTheEnd) {
  Load();
  ASSERT_EQ(stage.loaded, 1);
  EXPECT_TRUE(glIsList(stage.list));
  stage.texture = SolidTexture(255, 0, 0);
  const GLuint texture = stage.texture;
  stage.Update(kDuration, MusicPos(16, 0));
  EXPECT_EQ(stage.loaded, 1);
  stage.Update(kDuration + 0.1f, MusicPos(16, 1));
  EXPECT_EQ(stage.loaded, 0);
  EXPECT_FALSE(glIsList(stage.list));
  EXPECT_FALSE(glIsTexture(texture));
}

struct PlaceStep {
  float time;
  int32_t position;
  float offsetX;
};

void ExpectPlaces(PolyhedronStage* stage, const std::vector<PlaceStep>& steps) {
  for (const PlaceStep& step : steps) {
    stage->Update(step.time, step.position);
    EXPECT_NEAR(stage->offsetX, step.offsetX, 1e-5)
        << "at time " << step.time << ", position " << std::hex << step.position;
  }
}

TEST_F(PolyhedronStageTest, StandsLeftJumpsRightAtOrder14AndSlidesFromOrder15Row33) {
  Load();
  const float speed = 20.0f / kDuration;
  ExpectPlaces(&stage, {
                           {1.0f, MusicPos(10, 0), -0.2f},
                           {2.0f, MusicPos(14, 0), -0.2f},
                           {2.5f, MusicPos(14, 1), 0.2f},
                           {3.0f, MusicPos(15, 32), 0.2f},  // the slide's origin...
                           {3.5f, MusicPos(15, 32), 0.2f},  // ...taken while the row lasts
                           {4.5f, MusicPos(15, 33), 0.2f + 1.0f * speed},
                           {5.5f, MusicPos(16, 0), 0.2f + 2.0f * speed},
                       });
}

TEST_F(PolyhedronStageTest, StartsTheSlideFromItsPlaceWhenTheMusicSkipsTheSlideRow) {
  Load();
  const float speed = 20.0f / kDuration;
  ExpectPlaces(&stage, {
                           {1.0f, MusicPos(15, 31), 0.2f},
                           {6.0f, MusicPos(15, 34), 0.2f},
                           {7.0f, MusicPos(15, 40), 0.2f + 1.0f * speed},
                       });
}

TEST_F(PolyhedronStageTest, DrawsTranslucentAtItsPlaceIgnoringTheKeyedPosition) {
  Load();
  LightLikeTheShow();
  stage.texture = SolidTexture(255, 0, 0);
  stage.Update(1.0f, MusicPos(10, 0));
  ClearTo(0, 0, 255);
  stage.Render();

  // Normalised to unit size, the square spans x from -0.7 to 0.3 at offset -0.2.
  const auto [insideX, insideY] = ScreenOf(-0.5f, 0.0f);
  const auto inside = ReadPixel(insideX, insideY);
  EXPECT_GT(inside[0], 60) << "the polyhedron is not drawn there";
  EXPECT_NEAR(inside[2], 0.15 * 255, 8) << "the background does not show through";
  const auto [outsideX, outsideY] = ScreenOf(0.6f, 0.0f);
  ExpectPixel(outsideX, outsideY, {0, 0, 255});
  ExpectBaselineState();
}

}  // namespace
