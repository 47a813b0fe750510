// The scene library's object matrix against the picture: the model-view matrix
// that the stages' placement (translate, then glRotatef(-angle, x, y, -z)) leaves
// on the GL stack for each mesh equals the library's composed matrix, positions
// times the stage's unit. GL's own glRotatef is the measure.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "scene3ds/scene_model.h"
#include "stages/scene_drawing.h"
#include "stages/scene_stage_test.h"

namespace {

constexpr float kUnit = 0.01f;  // world units per scene unit, as the mesh scene stage draws
constexpr float kTolerance = 1e-5f;

// A triangle, so that the hierarchy walk draws the mesh.
Mesh3ds Triangle(const std::string& name) {
  Mesh3ds mesh{name};
  mesh.points = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  mesh.faces = {{0, 1, 2}};
  return mesh;
}

struct PlacementCase {
  const char* name;
  Scene3dsFile file;
  float frame;
};

void PrintTo(const PlacementCase& placement, std::ostream* out) { *out << placement.name; }

// A still mesh turned by `angle` about a file axis.
PlacementCase Turned(const char* name, Point3ds axis) {
  Scene3dsFile file;
  file.objects = {Triangle("Mesh")};
  file.nodes = {ObjectNode("Mesh", 0, -1, {3, -4, 5}, 0.6f, axis)};
  return {name, file, 0};
}

// Two keys about a slanted axis, posed between them: the interpolated rotation.
PlacementCase TurningBetweenKeys() {
  Scene3dsFile file;
  file.objects = {Triangle("Mesh")};
  Node3ds node = ObjectNode("Mesh", 0, -1, {1, 2, 3});
  node.tracks[1].second.keys = {Key3ds::Rotation(0, 0.4f, 1.0f / 3, 2.0f / 3, 2.0f / 3), Key3ds::Rotation(10, 1.1f, 0, 0.6f, 0.8f)};
  file.nodes = {node};
  return {"TurningBetweenKeys", file, 4};
}

// Root, middle and leaf, each moved and turned about another file axis.
PlacementCase ThreeLevels() {
  Scene3dsFile file;
  file.objects = {Triangle("Root"), Triangle("Middle"), Triangle("Leaf")};
  file.nodes = {ObjectNode("Root", 0, -1, {10, 0, 0}, 0.5f, {1, 0, 0}),
                ObjectNode("Middle", 1, 0, {0, 20, 0}, 0.7f, {0, 1, 0}),
                ObjectNode("Leaf", 2, 1, {0, 0, 30}, 0.9f, {0, 0, 1})};
  return {"ThreeLevels", file, 0};
}

std::vector<PlacementCase> Cases() {
  return {Turned("AboutFileX", {1, 0, 0}), Turned("AboutFileY", {0, 1, 0}), Turned("AboutFileZ", {0, 0, 1}),
          Turned("AboutASlantedAxis", {2.0f / 3, -1.0f / 3, 2.0f / 3}), TurningBetweenKeys(), ThreeLevels()};
}

class ScenePlacement : public SceneStageTest, public ::testing::WithParamInterface<PlacementCase> {
 protected:
  void TearDown() override {
    library_.FreeScene(scene_);
    delete scene_;
    SceneStageTest::TearDown();
  }

  Scene3DS library_{SCENE_HIERARCHY | SCENE_NORMALS};  // as the scene stages build theirs
  SceneData* scene_ = nullptr;
};

TEST_P(ScenePlacement, LeavesTheLibrarysMatrixOnTheStack) {
  WriteScene("scene.3ds", GetParam().file);
  ASSERT_EQ(SCENE_OK, library_.AllocScene(&scene_));
  ASSERT_EQ(SCENE_OK, library_.Load("scene.3ds", scene_));
  ASSERT_EQ(SCENE_OK, library_.SetFrame(GetParam().frame));
  ASSERT_EQ(SCENE_OK, library_.Update());

  std::map<std::string, std::array<GLfloat, 16>> placed;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  DrawMeshHierarchy(*scene_, kUnit, [&placed](const SceneMesh& mesh) {
    glGetFloatv(GL_MODELVIEW_MATRIX, placed[mesh.name].data());
  });
  ASSERT_EQ(GetParam().file.nodes.size(), placed.size());

  for (const auto& [name, gl] : placed) {
    WorldNode* found = nullptr;
    ASSERT_EQ(SCENE_OK, library_.FindByName(name.c_str(), &found));
    const Matrix34& matrix = static_cast<const SceneMesh*>(found->record)->matrix;
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        EXPECT_NEAR(matrix.m[row][column], gl[column * 4 + row], kTolerance) << name << " " << row << "," << column;
      }
      EXPECT_NEAR(matrix.m[row][3] * kUnit, gl[12 + row], kTolerance) << name << " translation " << row;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Poses, ScenePlacement, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

}  // namespace
