// SceneTreeStage: the frame loop, the end at order 36 with the texture's release,
// children drawn under their parents' transforms (hidden and dummy parents
// included), the unlit blending with the texture's alpha, and the state it
// leaves behind.
#include "stages/scene_tree_stage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error_report.h"
#include "stages/scene_stage_test.h"
#include "support/cue_probe.h"

namespace {

constexpr const char* kSceneFile = "3d\\space_construct.3ds";

class SceneTreeStageTest : public SceneStageTest {
 protected:
  // Loads `file` with a camera that shows the scene as the standard view would,
  // and starts the stage's clock at time 0, frames = seconds.
  void Load(Scene3dsFile file) {
    AddCamera01(&file, {0, -200, 0}, {0, 0, 0});
    WriteScene(kSceneFile, file);
    ASSERT_EQ(stage.Init(), 0);
    stage.SetTiming(0.0f, kForever, 1.0f);
  }

  void RenderOver(int r, int g, int b) {
    ClearTo(r, g, b);
    stage.Render();
  }

  SceneTreeStage stage;
};

TEST_F(SceneTreeStageTest, InitFailsWithoutItsScene) {
  EXPECT_EQ(stage.Init(), E_FAIL_CODE);
}

// The show's report after a failed start names neither file nor reason: the
// stage says them on standard error first.
TEST_F(SceneTreeStageTest, SceneThatCannotLoadNamesItselfAndWhy) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(stage.Init(), E_FAIL_CODE);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "3d\\space_construct.3ds: cannot be opened\n");

  std::vector<uint8_t> bytes = WriteScene3ds(SceneOf({{FacingSquare("Mesh", 20), {0, 0, 0}}}));
  bytes.resize(bytes.size() / 2);
  data_.Write("3d/space_construct.3ds", std::vector<unsigned char>(bytes.begin(), bytes.end()));
  testing::internal::CaptureStderr();
  EXPECT_EQ(stage.Init(), E_FAIL_CODE);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "3d\\space_construct.3ds: not a readable 3D Studio scene (cut short or malformed)\n");
}

TEST_F(SceneTreeStageTest, LoopsTheAnimationOver360Frames) {
  Load(SceneOf({{FacingSquare("Mesh", 20), {0, 0, 0}}}));
  const std::pair<float, float> cases[] = {
      {0.5f, 0.5f}, {360.0f, 360.0f}, {400.0f, 40.0f}, {720.0f, 360.0f}, {725.5f, 5.5f}};
  for (const auto& [scaledTime, frame] : cases) {
    stage.Update(scaledTime, 0);
    EXPECT_FLOAT_EQ(stage.frame, frame) << "at scaled time " << scaledTime;
  }
}

TEST_F(SceneTreeStageTest, EndsAtItsOwnRow) {
  Scene3dsFile file = SceneOf({{FacingSquare("Mesh", 20), {0, 0, 0}}});
  AddCamera01(&file, {0, -200, 0}, {0, 0, 0});
  WriteScene(kSceneFile, file);
  const CueProbe<SceneTreeStage> probe(
      [](const SceneTreeStage& s) { return PhaseState(s.phase, {{s.duration == 0.0f, "ending"}}); });
  probe.Run({{0x240000, "phase 0", "phase 1 ending"}});
}

TEST_F(SceneTreeStageTest, EndsAtOrder36AndThenReleasesItsTexture) {
  Load(SceneOf({{FacingSquare("Mesh", 20), {0, 0, 0}}}));
  stage.texture = SolidTexture(255, 255, 255);
  const GLuint texture = stage.texture;
  stage.Update(1.0f, MusicPos(34, 0));
  stage.Update(2.0f, MusicPos(35, 63));
  EXPECT_EQ(stage.phase, 0);
  EXPECT_EQ(stage.duration, kForever);
  stage.Update(3.0f, MusicPos(36, 0));
  EXPECT_EQ(stage.phase, 1);
  EXPECT_EQ(stage.duration, 0.0f);
  EXPECT_EQ(stage.loaded, 1);
  stage.Update(3.1f, MusicPos(36, 1));
  EXPECT_EQ(stage.frame, -2.0f);
  EXPECT_EQ(stage.loaded, 0);
  EXPECT_FALSE(glIsTexture(texture));
}

// How the parent of a child square is made, and whether it shows.
struct ParentCase {
  const char* what;
  bool dummy;
  uint16_t headerFlags;  // node header flags (0x0800: hidden in the keyframer)
  bool hideTrack;        // hidden by its hide track from frame 0
  bool parentDrawn;
};

class SceneTreeHierarchyTest : public SceneTreeStageTest,
                               public testing::WithParamInterface<ParentCase> {};

TEST_P(SceneTreeHierarchyTest, PlacesTheChildUnderItsParentsTransform) {
  const ParentCase& c = GetParam();
  Scene3dsFile file;
  // The parent stands left of centre, turned a quarter about the viewing axis.
  Node3ds parent = ObjectNode("Parent", 1, -1, {-60, 0, 0}, 1.5707964f, {0, 1, 0});
  if (c.dummy) {
    parent.name = "$$$DUMMY";
    parent.instanceName = "Parent";
  } else {
    file.objects.push_back(FacingSquare("Parent", 10));
  }
  parent.flags1 = c.headerFlags;
  if (c.hideTrack) parent.tracks.push_back({chunk3ds::HIDE_TRACK_TAG, {.keys = {Key3ds::Hide(0)}}});
  file.objects.push_back(FacingSquare("Child", 10));
  file.nodes.push_back(parent);
  // 40 units to the parent's right, which its turn makes 40 units up.
  file.nodes.push_back(ObjectNode("Child", 2, 1, {40, 0, 0}));
  Load(file);
  stage.Update(1.0f, 0);
  RenderOver(0, 0, 0);

  const auto [childX, childY] = ScreenOf(-0.6f, 0.4f);
  ExpectPixel(childX, childY, {255, 255, 255});
  const auto [unturnedX, unturnedY] = ScreenOf(-0.2f, 0.0f);
  ExpectPixel(unturnedX, unturnedY, {0, 0, 0});
  const auto [parentX, parentY] = ScreenOf(-0.6f, 0.0f);
  const int parentLevel = c.parentDrawn ? 255 : 0;
  ExpectPixel(parentX, parentY, {parentLevel, parentLevel, parentLevel});
}

INSTANTIATE_TEST_SUITE_P(
    Parents, SceneTreeHierarchyTest,
    testing::Values(ParentCase{"Shown", false, 0, false, true},
                    ParentCase{"KeyframerHidden", false, 0x0800, false, false},
                    ParentCase{"HiddenByTrack", false, 0, true, false},
                    ParentCase{"BothHiddenFlags", false, 0x0800, true, true},
                    ParentCase{"Dummy", true, 0, false, false}),
    [](const testing::TestParamInfo<ParentCase>& info) { return std::string(info.param.what); });

TEST_F(SceneTreeStageTest, BlendsByTheTexturesAlphaWithoutLighting) {
  Load(SceneOf({{FacingSquare("Mesh", 20), {0, 0, 0}}}));
  stage.texture = SolidTexture(255, 255, 255, 128);
  stage.Update(1.0f, 0);
  RenderOver(0, 0, 255);
  ExpectPixel(kWidth / 2, kHeight / 2, {128, 128, 255});
}

TEST_F(SceneTreeStageTest, LeavesLightingCullingAndDepthTestOnAndBlendingOff) {
  Load(SceneOf({{FacingSquare("Mesh", 20), {0, 0, 0}}}));
  stage.Update(1.0f, 0);
  glDisable(GL_CULL_FACE);
  RenderOver(0, 0, 0);
  ExpectBaselineState();
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(SceneTreeStageTest, WithoutCamera01DrawsFromTheOriginAndWarnsOnce) {
  WriteScene(kSceneFile, SceneOf({{FacingSquare("Mesh", 20), {0, 200, 0}}}));
  ASSERT_EQ(stage.Init(), 0);
  stage.SetTiming(0.0f, kForever, 1.0f);
  stage.Update(1.0f, 0);
  testing::internal::CaptureStderr();
  RenderOver(0, 0, 0);
  RenderOver(0, 0, 0);
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_THAT(warnings, testing::HasSubstr("3d\\space_construct.3ds"));
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1);
  ExpectPixel(kWidth / 2, kHeight / 2, {255, 255, 255});
}

}  // namespace
