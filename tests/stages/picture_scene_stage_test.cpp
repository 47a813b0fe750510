// PictureSceneStage: the frame loop, the recession from order 48 and the release
// after it, the picture chosen by the digit in each material's map name, dummies
// that place their children, and the state it leaves behind.
#include "stages/picture_scene_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/error_report.h"
#include "scene3ds/scene_model.h"
#include "stages/scene_stage_test.h"
#include "support/cue_probe.h"

namespace {

// Init reads the scene from this path. Load writes the test scene here first.
constexpr const char* kSceneFile = "3d\\6scian2.3ds";

class PictureSceneStageTest : public SceneStageTest {
 protected:
  // Loads `file` and starts the stage's clock at time 0, rate 1 (frames = seconds).
  void Load(const Scene3dsFile& file) {
    // The scene is written before Init, and timing is set after it, at rate 1 so scaled time
    // equals the frame.
    WriteScene(kSceneFile, file);
    ASSERT_EQ(stage.Init(), 0);
    stage.SetTiming(0.0f, kForever, 1.0f);
  }

  // Red, green and blue in place of the three pictures.
  void UseSolidPictures() {
    // Solid colours replace the three pictures so the picture chosen for a mesh can be read back
    // as red, green or blue.
    stage.textures[0] = SolidTexture(255, 0, 0);
    stage.textures[1] = SolidTexture(0, 255, 0);
    stage.textures[2] = SolidTexture(0, 0, 255);
  }

  // The stage turns the scene half a turn about the viewing axis and draws 1 file
  // unit as 0.02: a file point at x, z shows at -0.02 x, -0.02 z on the plane z = 0.
  static std::pair<int, int> ScreenOfFilePoint(float x, float z) {
    // For example, file point x 20, z 10 lands at screen point (−0.4, −0.2).
    return ScreenOf(-0.02f * x, -0.02f * z);
  }

  PictureSceneStage stage;
};

TEST_F(PictureSceneStageTest, InitFailsWithoutItsScene) {
  EXPECT_EQ(stage.Init(), E_FAIL_CODE);
}

TEST_F(PictureSceneStageTest, LoopsTheAnimationOver150Frames) {
  Load(SceneOf({{FacingSquare("Mesh", 10), {0, 0, 0}}}));
  // Frames loop over (0, 150]: 150 stays 150, 150.5 gives 0.5, 300 gives 150, and 400 gives 100
  // (400 − 2 × 150).
  const std::pair<float, float> cases[] = {
      {1.0f, 1.0f}, {150.0f, 150.0f}, {150.5f, 0.5f}, {300.0f, 150.0f}, {400.0f, 100.0f}};
  for (const auto& [scaledTime, frame] : cases) {
    stage.Update(scaledTime, 0);
    EXPECT_FLOAT_EQ(stage.frame, frame) << "at scaled time " << scaledTime;
  }
}

struct RecessionStep {
  float time;
  int32_t position;
  int phase;
  float offsetZ;
};

TEST_F(PictureSceneStageTest, RecedesForThreeAndAHalfSecondsFromOrder48ThenEnds) {
  Load(SceneOf({{FacingSquare("Mesh", 10), {0, 0, 0}}}));
  // Phase 1 starts at time 2, and offsetZ then falls linearly by 5 per 1.75 s (about −2.857 per
  // second). After 3 s it is −8.571428. At 3.5 s the phase becomes −1, offsetZ jumps to −100 and
  // duration becomes 0.
  const RecessionStep steps[] = {
      {1.0f, MusicPos(47, 63), 0, 0.0f},
      {2.0f, MusicPos(48, 0), 1, 0.0f},
      {3.75f, MusicPos(48, 20), 1, -5.0f},
      {5.0f, MusicPos(49, 0), 1, -8.571428f},
      {5.5f, MusicPos(49, 4), -1, -100.0f},
  };
  for (const RecessionStep& step : steps) {
    stage.Update(step.time, step.position);
    EXPECT_EQ(stage.phase, step.phase) << "at time " << step.time;
    EXPECT_NEAR(stage.offsetZ, step.offsetZ, 1e-4) << "at time " << step.time;
  }
  EXPECT_EQ(stage.duration, 0.0f);
}

TEST_F(PictureSceneStageTest, StartsRecedingAtItsOwnRow) {
  WriteScene(kSceneFile, SceneOf({{FacingSquare("Mesh", 10), {0, 0, 0}}}));
  const CueProbe<PictureSceneStage> probe(
      [](const PictureSceneStage& s) { return PhaseState(s.phase, {}); }, ResetPictureSceneStageMemory);
  probe.Run({{0x300000, "phase 0", "phase 1"}});
}

TEST_F(PictureSceneStageTest, ReleasesPicturesAndListsOnTheFirstUpdateAfterTheEnd) {
  Load(SceneOf({{FacingSquare("Mesh", 10), {0, 0, 0}}}));
  UseSolidPictures();
  const auto* mesh = static_cast<const SceneMesh*>(stage.scene->worldHead->record);
  const GLuint list = static_cast<GLuint>(mesh->id);
  ASSERT_TRUE(glIsList(list));
  // The recession starts at time 1. The update at 4.5 (3.5 s later) ends it but keeps everything
  // loaded, and only the next update deletes the mesh's list and all three textures.
  stage.Update(1.0f, MusicPos(48, 0));
  stage.Update(4.5f, MusicPos(49, 0));
  EXPECT_EQ(stage.loaded, 1);
  stage.Update(4.6f, MusicPos(49, 1));
  EXPECT_EQ(stage.loaded, 0);
  EXPECT_FALSE(glIsList(list));
  for (GLuint texture : stage.textures) EXPECT_FALSE(glIsTexture(texture));
}

struct PictureCase {
  const char* mapName;  // null: the mesh has no material
  int picture;
};

TEST_F(PictureSceneStageTest, ChoosesThePictureByTheDigitAtIndex5OfTheMapName) {
  // The digit at index 5 picks the picture: '2' gives 1 and '3' gives 2. Any other digit, a
  // shorter name, or no material at all gives picture 0.
  const PictureCase cases[] = {{"abcde2.jpg", 1}, {"abcde3.jpg", 2}, {"abcde1.jpg", 0},
                               {"abcde7.jpg", 0}, {"map.jpg", 0},    {nullptr, 0}};
  Scene3dsFile file;
  for (int i = 0; i < 6; ++i) {
    const std::string name = "Mesh" + std::to_string(i);
    Mesh3ds mesh = FacingSquare(name, 5);
    if (cases[i].mapName != nullptr) {
      Material3ds material;
      material.name = "Material" + std::to_string(i);
      material.textureMap.fileName = cases[i].mapName;
      file.materials.push_back(material);
      mesh.materialGroups.push_back({material.name, {0, 1}});
    }
    file.objects.push_back(mesh);
    // Mesh i sits at file x = −43.75 + 17.5 i, so the six meshes run from −43.75 to 43.75, and the
    // check below reads each one back at that point.
    file.nodes.push_back(ObjectNode(name, i, -1, {-43.75f + 17.5f * i, 0, 0}));
  }
  Load(file);
  UseSolidPictures();
  stage.Update(1.0f, 0);
  ClearTo(0, 0, 0);
  DrawUnlit();
  stage.Render();

  const StageGLTest::Rgb colours[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(cases[i].mapName != nullptr ? cases[i].mapName : "no material");
    const auto [x, y] = ScreenOfFilePoint(-43.75f + 17.5f * i, 0);
    ExpectPixel(x, y, colours[cases[i].picture]);
  }
}

TEST_F(PictureSceneStageTest, ADummyPlacesItsChildrenAndDrawsNothing) {
  Scene3dsFile file;
  file.objects.push_back(FacingSquare("Child", 5));
  // Node 1, Holder at x 20, is the parent of node 2, Child at z 10. The child should show at file
  // point (20, 10) and nothing should be drawn at (0, 10).
  file.nodes.push_back(DummyNode("Holder", 1, -1, {20, 0, 0}));
  file.nodes.push_back(ObjectNode("Child", 2, 1, {0, 0, 10}));
  Load(file);
  stage.Update(1.0f, 0);
  ClearTo(0, 0, 0);
  DrawUnlit();
  stage.Render();
  const auto [childX, childY] = ScreenOfFilePoint(20, 10);
  ExpectPixel(childX, childY, {255, 255, 255});
  const auto [unplacedX, unplacedY] = ScreenOfFilePoint(0, 10);
  ExpectPixel(unplacedX, unplacedY, {0, 0, 0});
}

TEST_F(PictureSceneStageTest, DrawsTheRecedingSceneFurtherAway) {
  Load(SceneOf({{FacingSquare("Mesh", 10), {0, 0, 0}}}));
  stage.Update(1.0f, MusicPos(48, 0));
  // At 1.75 s into the recession offsetZ is −5. The square appears smaller, so a point inside its
  // near outline now reads black while the centre stays white.
  stage.Update(2.75f, MusicPos(48, 1));
  ASSERT_NEAR(stage.offsetZ, -5.0f, 1e-4);
  ClearTo(0, 0, 0);
  DrawUnlit();
  stage.Render();
  ExpectPixel(kWidth / 2, kHeight / 2, {255, 255, 255});
  const auto [nearEdgeX, nearEdgeY] = ScreenOf(0.15f, 0.0f);  // inside the square when near
  ExpectPixel(nearEdgeX, nearEdgeY, {0, 0, 0});
}

TEST_F(PictureSceneStageTest, LeavesTheBaselineState) {
  Load(SceneOf({{FacingSquare("Mesh", 10), {0, 0, 0}}}));
  LightLikeTheShow();
  stage.Update(1.0f, 0);
  ClearTo(0, 0, 0);
  stage.Render();
  ExpectBaselineState();
  // The red channel check confirms that the lit scene is actually drawn.
  EXPECT_NE(ReadPixel(kWidth / 2, kHeight / 2)[0], 0) << "the lit scene is not drawn";
}

}  // namespace
