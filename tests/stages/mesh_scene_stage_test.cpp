// MeshSceneStage: display lists made for the meshes with vertices and released
// after the end, the frame loop, the music phases (hidden, fogged, ending), the
// picture chosen by the mesh name, the view through "Camera01" and the state
// left for the stages drawn after it.
#include "stages/mesh_scene_stage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/error_report.h"
#include "scene3ds/scene_model.h"
#include "stages/scene_stage_test.h"
#include "support/cue_probe.h"

namespace {

// Init reads the scene from this path. Load writes the test scene here first, so a test that
// writes nothing sees Init fail.
constexpr const char* kSceneFile = "3d\\makai.3ds";

// Each test gets a fresh MeshSceneStage. It uses SceneStageTest's scene writing and GL helpers,
// and a scene must be written before Init.
class MeshSceneStageTest : public SceneStageTest {
 protected:
  // Loads `file` and starts the stage's clock at time 0, frames = seconds.
  void Load(const Scene3dsFile& file) {
    WriteScene(kSceneFile, file);
    ASSERT_EQ(stage.Init(), 0);
    // Timing is set after Init: start 0, duration kForever, rate 1. The scaled time given to
    // Update therefore reads directly as the expected frame, so 50 gives frame 50.
    stage.SetTiming(0.0f, kForever, 1.0f);
  }

  // The meshes of the loaded scene, in world-list order.
  std::vector<SceneMesh*> Meshes() const {
    std::vector<SceneMesh*> meshes;
    // Keeps only the WORLD_MESH nodes of the world list, in list order, cast from their record
    // pointer. Dummies are WORLD_MESH entries too and appear here with null vertices.
    for (WorldNode* node = stage.scene->worldHead; node != nullptr; node = node->next) {
      if (node->kind == WORLD_MESH) meshes.push_back(static_cast<SceneMesh*>(node->record));
    }
    return meshes;
  }

  // Three squares side by side (left, middle, right) named `names`, and a camera
  // that shows them as the standard view would.
  Scene3dsFile ThreeSquares(const char* left, const char* middle, const char* right) const {
    // The squares are 20 units wide at x −60, 0 and 60, and the camera stands 200 units back along
    // −y, aimed at the origin. ScreenOf(−0.6, 0) and ScreenOf(0.6, 0) then fall on the outer
    // squares and ScreenOf(−0.3, 0) on the gap between them.
    Scene3dsFile file = SceneOf({{FacingSquare(left, 20), {-60, 0, 0}},
                                 {FacingSquare(middle, 20), {0, 0, 0}},
                                 {FacingSquare(right, 20), {60, 0, 0}}});
    AddCamera01(&file, {0, -200, 0}, {0, 0, 0});
    return file;
  }

  MeshSceneStage stage;
};

TEST_F(MeshSceneStageTest, InitFailsWithoutItsScene) {
  // No scene was written, so Init returns E_FAIL_CODE and the loaded flag stays 0.
  EXPECT_EQ(stage.Init(), E_FAIL_CODE);
  EXPECT_EQ(stage.loaded, 0);
}

TEST_F(MeshSceneStageTest, CompilesOneListPerMeshWithVerticesAndReleasesThemAfterTheEnd) {
  Scene3dsFile file = SceneOf({{FacingSquare("Mesh5a", 20), {0, 0, 0}},
                               {FacingSquare("Other", 20), {40, 0, 0}}});
  // The dummy adds a third world-list entry with no vertices. It must not get a display list of
  // its own.
  file.nodes.push_back(DummyNode("Holder", 7, -1, {0, 0, 0}));
  Load(file);
  ASSERT_EQ(stage.loaded, 1);

  const std::vector<SceneMesh*> meshes = Meshes();
  ASSERT_EQ(meshes.size(), 3u);
  std::vector<GLuint> lists;
  for (SceneMesh* mesh : meshes) {
    if (mesh->vertices == nullptr) {
      // For meshes with vertices, mesh->id serves as the display-list name.
      EXPECT_FALSE(glIsList(static_cast<GLuint>(mesh->id))) << "the dummy got a list";
      continue;
    }
    EXPECT_TRUE(glIsList(static_cast<GLuint>(mesh->id))) << mesh->name;
    lists.push_back(static_cast<GLuint>(mesh->id));
  }
  EXPECT_EQ(lists.size(), 2u);
  EXPECT_NE(lists[0], lists[1]);

  // With duration cut to 2, the update at 1 runs normally. The update at 3 is past the end, so it
  // sets frame to −2, deletes both lists and clears loaded without raising a GL error.
  stage.duration = 2.0f;
  stage.Update(1.0f, 0);
  EXPECT_EQ(stage.loaded, 1);
  stage.Update(3.0f, 0);
  EXPECT_EQ(stage.frame, -2.0f);
  EXPECT_EQ(stage.loaded, 0);
  for (GLuint list : lists) EXPECT_FALSE(glIsList(list));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

struct FrameCase {
  float scaledTime;
  float frame;
};

TEST_F(MeshSceneStageTest, LoopsTheAnimationOverTheFirstHundredFrames) {
  Load(SceneOf({{FacingSquare("Mesh", 20), {0, 0, 0}}}));
  // Times up to 100 keep their value, and later ones wrap into (0, 100]. For example, 100.5 gives
  // 0.5, 300 gives 100 rather than 0, and 9530.25 gives 30.25 (9530.25 − 95 × 100).
  const FrameCase cases[] = {{0.0f, 0.0f},    {50.0f, 50.0f},   {100.0f, 100.0f},
                             {100.5f, 0.5f},  {250.0f, 50.0f},  {300.0f, 100.0f},
                             {9530.25f, 30.25f}};
  for (const FrameCase& c : cases) {
    stage.Update(c.scaledTime, 0);
    EXPECT_FLOAT_EQ(stage.frame, c.frame) << "at scaled time " << c.scaledTime;
  }
}

TEST_F(MeshSceneStageTest, KeepsThePreviousPoseWhenTheSceneRefusesTheFrame) {
  Load(SceneOf({{FacingSquare("Mesh", 20), {0, 0, 0}}}));  // frames 0 to 100
  stage.Update(50.0f, 0);
  EXPECT_EQ(stage.scene->currentFrame, 50.0f);
  // The stage still reports frame 100, but the scene keeps currentFrame at 50, so the pose from
  // the last accepted frame is what gets drawn.
  stage.Update(100.0f, 0);  // the end of the range is not a frame of the scene
  EXPECT_EQ(stage.frame, 100.0f);
  EXPECT_EQ(stage.scene->currentFrame, 50.0f);
}

struct PhaseCase {
  int32_t position;
  int phase;
  int fogOn;
};

TEST_F(MeshSceneStageTest, StepsThroughItsMusicPhasesOneStepPerUpdate) {
  Load(SceneOf({{FacingSquare("Mesh", 20), {0, 0, 0}}}));
  // Phases advance at most one per update. Reaching order 27 in one jump only hides the scene
  // (phase 1), and fog appears with phase 2 on the next update. Order 34 reaches phase 3 with the
  // fog still on.
  const PhaseCase cases[] = {
      {MusicPos(16, 0), 0, 0},  {MusicPos(21, 63), 0, 0},
      {MusicPos(27, 0), 1, 0},  // a jump past order 26 first only hides...
      {MusicPos(27, 1), 2, 1},  // ...and brings the scene back in fog one update later
      {MusicPos(33, 63), 2, 1}, {MusicPos(34, 0), 3, 1},
  };
  float time = 1.0f;
  for (const PhaseCase& c : cases) {
    stage.Update(time, c.position);
    time += 1.0f;
    EXPECT_EQ(stage.phase, c.phase) << "at position " << std::hex << c.position;
    EXPECT_EQ(stage.fogOn, c.fogOn) << "at position " << std::hex << c.position;
  }
  // Phase 3 keeps duration at kForever. The next update sets duration to 0, and the one after that
  // is past the end, so it sets frame to −2 and unloads.
  EXPECT_EQ(stage.duration, kForever);
  stage.Update(time, MusicPos(34, 1));
  EXPECT_EQ(stage.duration, 0.0f);
  stage.Update(time + 1.0f, MusicPos(34, 2));
  EXPECT_EQ(stage.frame, -2.0f);
  EXPECT_EQ(stage.loaded, 0);
}

TEST_F(MeshSceneStageTest, TakesEachCueAtItsOwnRow) {
  WriteScene(kSceneFile, ThreeSquares("a", "b", "c"));
  // The probe reduces the stage to its phase plus a "fog" tag. Each row pairs a raw music position
  // with the state expected before it and the state expected at it.
  const CueProbe<MeshSceneStage> probe(
      [](const MeshSceneStage& s) { return PhaseState(s.phase, {{s.fogOn != 0, "fog"}}); });
  probe.Run({
      {0x160000, "phase 0", "phase 1"},
      {0x1A0000, "phase 1", "phase 2 fog"},
      {0x220000, "phase 2 fog", "phase 3 fog"},
  });
}

// The character at index 4 picks the picture: '5' gives textures[0] (red) and '7' gives
// textures[1] (green). "Ab5" has no index-4 character, yet it is also drawn green, and the gap
// between squares stays black.
TEST_F(MeshSceneStageTest, TexturesEachMeshByTheFifthCharacterOfItsName) {
  Load(ThreeSquares("Abcd5", "Abcd7", "Ab5"));
  stage.textures[0] = SolidTexture(255, 0, 0);
  stage.textures[1] = SolidTexture(0, 255, 0);
  stage.Update(1.0f, 0);
  ClearTo(0, 0, 0);
  DrawUnlit();
  stage.Render();
  ExpectPixel(ScreenOf(-0.6f, 0).first, kHeight / 2, {255, 0, 0});
  ExpectPixel(kWidth / 2, kHeight / 2, {0, 255, 0});
  ExpectPixel(ScreenOf(0.6f, 0).first, kHeight / 2, {0, 255, 0});
  ExpectPixel(ScreenOf(-0.3f, 0).first, kHeight / 2, {0, 0, 0});
}

TEST_F(MeshSceneStageTest, LooksThroughCamera01) {
  Scene3dsFile file = SceneOf({{FacingSquare("Mesh", 20), {0, 0, 0}}});
  // Camera and target both stand at x 60, so the square at the origin shows left of centre and the
  // centre stays black. This only happens if the view is taken through Camera01.
  AddCamera01(&file, {60, -200, 0}, {60, 0, 0});  // stands to the right of the square
  Load(file);
  stage.Update(1.0f, 0);
  ClearTo(0, 0, 0);
  DrawUnlit();
  stage.Render();
  ExpectPixel(ScreenOf(-0.6f, 0).first, kHeight / 2, {255, 255, 255});
  ExpectPixel(kWidth / 2, kHeight / 2, {0, 0, 0});
}

TEST_F(MeshSceneStageTest, WithoutCamera01DrawsWithoutACameraAndWarnsOnce) {
  // Without Camera01 the square 200 units ahead still lands at the centre. Three renders leave a
  // single newline on stderr, so the warning naming the file and the camera is printed once, not
  // once per frame.
  Load(SceneOf({{FacingSquare("Mesh", 20), {0, 200, 0}}}));  // 2 units ahead of the eye
  stage.Update(1.0f, 0);
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) {
    ClearTo(0, 0, 0);
    DrawUnlit();
    stage.Render();
  }
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_THAT(warnings, testing::HasSubstr("3d\\makai.3ds"));
  EXPECT_THAT(warnings, testing::HasSubstr("Camera01"));
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1);
  ExpectPixel(kWidth / 2, kHeight / 2, {255, 255, 255});
}

TEST_F(MeshSceneStageTest, DrawsNothingWhileHidden) {
  Load(ThreeSquares("Abcd5", "Abcd7", "Ab5"));
  stage.Update(1.0f, 0);
  // Order 22 moves the stage into phase 1, where Render draws nothing and the cleared grey
  // survives.
  stage.Update(2.0f, MusicPos(22, 0));
  ASSERT_EQ(stage.phase, 1);
  ClearTo(30, 30, 30);
  DrawUnlit();
  stage.Render();
  ExpectPixel(kWidth / 2, kHeight / 2, {30, 30, 30});
}

TEST_F(MeshSceneStageTest, DrawsInFogAndGivesTheFogDensityBack) {
  Load(ThreeSquares("Abcd5", "Abcd7", "Ab5"));
  // The test sets its own fog mode, density and colour so it can check afterwards that the stage
  // restores density 0.4 and leaves fog disabled.
  glFogi(GL_FOG_MODE, GL_EXP2);
  glFogf(GL_FOG_DENSITY, 0.4f);
  const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glFogfv(GL_FOG_COLOR, black);
  stage.Update(1.0f, MusicPos(22, 0));
  // Two updates are needed because the first only hides the scene and the second turns fog on. The
  // expected pixel is exp(−(0.3 × 2)²) = exp(−0.36) ≈ 0.698 of 255.
  stage.Update(2.0f, MusicPos(26, 0));
  ASSERT_EQ(stage.fogOn, 1);
  ClearTo(0, 0, 0);
  DrawUnlit();
  stage.Render();

  // Two units from the eye at density 0.3 the fog leaves exp(-0.36) of the colour.
  const auto pixel = ReadPixel(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(pixel[0], 255 * 0.698, 6);
  GLfloat density = 0.0f;
  glGetFloatv(GL_FOG_DENSITY, &density);
  EXPECT_EQ(density, 0.4f);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
}

TEST_F(MeshSceneStageTest, LeavesTheBaselineStateWithAndWithoutFog) {
  Load(ThreeSquares("Abcd5", "Abcd7", "Ab5"));
  LightLikeTheShow();
  stage.Update(1.0f, 0);
  ClearTo(0, 0, 0);
  stage.Render();
  ExpectBaselineState();
  // The green channel check confirms the lit scene was actually drawn, so the baseline check is
  // not passing on an empty frame.
  EXPECT_NE(ReadPixel(kWidth / 2, kHeight / 2)[1], 0) << "the lit scene is not drawn";

  stage.Update(2.0f, MusicPos(22, 0));
  stage.Update(3.0f, MusicPos(26, 0));
  stage.Render();
  ExpectBaselineState();
}

TEST_F(MeshSceneStageTest, RendersNothingBeforeItsStart) {
  Load(ThreeSquares("Abcd5", "Abcd7", "Ab5"));
  // With the trigger at order 16 and the music at order 15, the stage has not started yet, so
  // Render leaves the cleared colour untouched.
  stage.triggerPos = MusicPos(16, 0);
  stage.Update(1.0f, MusicPos(15, 0));
  ClearTo(30, 30, 30);
  DrawUnlit();
  stage.Render();
  ExpectPixel(kWidth / 2, kHeight / 2, {30, 30, 30});
}

}  // namespace
