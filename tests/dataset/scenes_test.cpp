// The four scenes, loaded through the show's 3D Studio library with the option
// flags their stages use: the names, frame ranges, hierarchy and texture digits
// that the stages rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "generated_data.h"
#include "io/xf.h"
#include "scene3ds/scene_model.h"

namespace {

// One full turn in radians, the least total rotation the star scene must show.
constexpr float kTwoPi = 6.2831853f;

// Owns a Scene3DS built with the given option flags and the scene it loads. The constructor keeps
// Load's result instead of asserting, so each test asserts on Result() itself; the destructor
// hands the scene back through FreeScene before deleting it.
class LoadedScene {
 public:
  // The search path must be set before Load so the backslash scene names resolve under the
  // generated res folder.
  LoadedScene(const char* path, int flags) : library_(flags) {
    XF_SetSearchPath((GeneratedFolder() / "res").c_str());
    library_.AllocScene(&scene_);
    result_ = library_.Load(path, scene_);
  }
  ~LoadedScene() {
    library_.FreeScene(scene_);
    delete scene_;
  }

  int Result() const { return result_; }
  Scene3DS& Library() { return library_; }
  const SceneData& Data() const { return *scene_; }

  // Collects the records of every world node of the given kind in list order; the caller must pick
  // a Record type that matches that kind.
  template <typename Record>
  std::vector<Record*> Records(int kind) const {
    std::vector<Record*> records;
    for (WorldNode* node = scene_->worldHead; node != nullptr; node = node->next)
      if (node->kind == kind) records.push_back(static_cast<Record*>(node->record));
    return records;
  }
  std::vector<SceneMesh*> Meshes() const { return Records<SceneMesh>(WORLD_MESH); }

  // Gives null when FindByName sets nothing; its return value is not checked.
  WorldNode* Find(const char* name) {
    WorldNode* found = nullptr;
    library_.FindByName(name, &found);
    return found;
  }
  // Linear search of the keyframer list for the node that animates this record, or null if there
  // is none.
  const KeyNode* NodeOf(const void* record) const {
    for (KeyNode* node = scene_->nodeHead; node != nullptr; node = node->next)
      if (node->object == record) return node;
    return nullptr;
  }
  // Records are posed by SetFrame and then Update, and both must report SCENE_OK.
  void Pose(float frame) {
    ASSERT_EQ(library_.SetFrame(frame), SCENE_OK) << frame;
    ASSERT_EQ(library_.Update(), SCENE_OK);
  }

 private:
  Scene3DS library_;
  SceneData* scene_ = nullptr;
  int result_ = -1;
};

// A mesh whose vertices all have u and v at zero counts as having no mapping.
bool HasTextureCoordinates(const SceneMesh& mesh) {
  for (int i = 0; i < mesh.vertexCount; ++i)
    if (mesh.vertices[i].u != 0 || mesh.vertices[i].v != 0) return true;
  return false;
}

// Euclidean distance through the three-argument std::hypot.
float Distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

struct SceneCase {
  const char* path;
  int flags;
  float loopFrames;  // the stage plays frames (0, loopFrames]
};

void PrintTo(const SceneCase& scene, std::ostream* out) { *out << scene.path; }
std::string CaseName(const ::testing::TestParamInfo<SceneCase>& info) { return TestNameOf(info.param.path); }

class EveryScene : public ::testing::TestWithParam<SceneCase> {};

// The frame range must start at or before 0 and run past the loop's end; poses are taken near the
// start, halfway and at the last frame, for example 0.25, 75 and 150 for the gallery scene.
TEST_P(EveryScene, LoadsAndPlaysEveryFrameItsStageAsksFor) {
  LoadedScene scene(GetParam().path, GetParam().flags);
  ASSERT_EQ(scene.Result(), SCENE_OK);
  EXPECT_LE(scene.Data().frameStart, 0.0f);
  EXPECT_GT(scene.Data().frameEnd, GetParam().loopFrames);
  for (float frame : {0.25f, GetParam().loopFrames / 2, GetParam().loopFrames}) scene.Pose(frame);
  // Meshes with no vertices are skipped and need no texture coordinates.
  for (SceneMesh* mesh : scene.Meshes()) {
    if (mesh->vertexCount > 0) {
      EXPECT_TRUE(HasTextureCoordinates(*mesh)) << mesh->name;
    }
  }
}

// The gallery scene adds SCENE_SLERP, as its stage loads it.
INSTANTIATE_TEST_SUITE_P(DataSet, EveryScene,
                         ::testing::Values(SceneCase{"3d\\makai.3ds", SCENE_HIERARCHY | SCENE_NORMALS, 100},
                                           SceneCase{"3d\\6scian2.3ds", SCENE_HIERARCHY | SCENE_NORMALS | SCENE_SLERP, 150},
                                           SceneCase{"3d\\space_construct.3ds", SCENE_HIERARCHY | SCENE_NORMALS, 360},
                                           SceneCase{"3d\\styar.3ds", SCENE_HIERARCHY | SCENE_NORMALS, 100}),
                         CaseName);

// Loaded with SCENE_HIERARCHY only; faces of all four scenes are summed and must stay below 20000.
TEST(Scenes, StayUnderTwentyThousandFacesTogether) {
  int faces = 0;
  for (const char* path : {"3d\\makai.3ds", "3d\\6scian2.3ds", "3d\\space_construct.3ds", "3d\\styar.3ds"}) {
    LoadedScene scene(path, SCENE_HIERARCHY);
    ASSERT_EQ(scene.Result(), SCENE_OK) << path;
    for (SceneMesh* mesh : scene.Meshes()) faces += mesh->faceCount;
  }
  EXPECT_LT(faces, 20000);
}

TEST(CorridorScene, CameraFliesAndMeshNamesChooseBothTextures) {
  LoadedScene scene("3d\\makai.3ds", SCENE_HIERARCHY | SCENE_NORMALS);
  ASSERT_EQ(scene.Result(), SCENE_OK);
  WorldNode* camera = scene.Find("Camera01");
  ASSERT_NE(camera, nullptr);
  ASSERT_EQ(camera->kind, WORLD_CAMERA);
  int first = 0, second = 0;
  // The fifth character of the mesh name splits meshes between the two textures; names shorter
  // than five characters count toward the second.
  for (SceneMesh* mesh : scene.Meshes()) (std::string(mesh->name).size() > 4 && mesh->name[4] == '5' ? first : second)++;
  EXPECT_GT(first, 0);
  EXPECT_GT(second, 0);
  // eye points into the library's camera record, so each Pose updates it in place; the start
  // values are copied before the second pose.
  const auto* eye = static_cast<SceneCamera*>(camera->record);
  scene.Pose(1);
  const Vec3 start = eye->position, startTarget = eye->target;
  scene.Pose(50);
  EXPECT_GT(Distance(eye->position, start), 100.0f);
  EXPECT_GT(Distance(eye->target, startTarget), 100.0f);
}

TEST(GalleryScene, MapNamesCarryEachPicturesDigitAndMeshesHangFromDummies) {
  LoadedScene scene("3d\\6scian2.3ds", SCENE_HIERARCHY | SCENE_NORMALS | SCENE_SLERP);
  ASSERT_EQ(scene.Result(), SCENE_OK);
  std::set<char> digits;
  for (SceneMesh* mesh : scene.Meshes()) {
    if (mesh->faceCount == 0) continue;
    const SceneMaterial* material = mesh->faces[0].material;
    ASSERT_NE(material, nullptr) << mesh->name;
    ASSERT_NE(material->textureMap.fileName, nullptr) << mesh->name;
    const std::string map = material->textureMap.fileName;
    ASSERT_GT(map.size(), 5u);
    // The sixth character of the first face's map name is taken as that mesh's picture digit.
    digits.insert(map[5]);
  }
  EXPECT_EQ(digits, (std::set<char>{'1', '2', '3'}));
  int childrenOfDummies = 0;
  for (SceneMesh* mesh : scene.Meshes()) {
    const KeyNode* node = scene.NodeOf(mesh);
    ASSERT_NE(node, nullptr);
    // The parent's object is read as a SceneMesh to test MESH_DUMMY, and only meshes with vertices
    // count.
    if (mesh->vertexCount > 0 && node->parent != nullptr &&
        (static_cast<SceneMesh*>(node->parent->object)->flags & MESH_DUMMY))
      ++childrenOfDummies;
  }
  EXPECT_GE(childrenOfDummies, 6);
}

TEST(StationScene, HasCameraNestedTurnsAndAHiddenPartThatCarriesAnother) {
  LoadedScene scene("3d\\space_construct.3ds", SCENE_HIERARCHY | SCENE_NORMALS);
  ASSERT_EQ(scene.Result(), SCENE_OK);
  WorldNode* camera = scene.Find("Camera01");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->kind, WORLD_CAMERA);
  int hiddenParents = 0, depth = 0;
  for (SceneMesh* mesh : scene.Meshes()) {
    const KeyNode* node = scene.NodeOf(mesh);
    ASSERT_NE(node, nullptr);
    // Flags must equal MESH_KEYFRAMER_HIDDEN exactly, not merely include it, and the node must
    // have a child; exactly one mesh must pass.
    if (mesh->flags == MESH_KEYFRAMER_HIDDEN && node->child != nullptr) ++hiddenParents;
    int levels = 0;
    // Levels count the node itself, so a depth of 3 means a mesh with a parent and a grandparent.
    for (const KeyNode* up = node; up != nullptr; up = up->parent) ++levels;
    depth = std::max(depth, levels);
  }
  EXPECT_EQ(hiddenParents, 1);
  EXPECT_GE(depth, 3);
}

TEST(StarScene, HedraIsCentredAndTurnsMoreThanOnceIn100Frames) {
  LoadedScene scene("3d\\styar.3ds", SCENE_HIERARCHY | SCENE_NORMALS);
  ASSERT_EQ(scene.Result(), SCENE_OK);
  WorldNode* found = scene.Find("Hedra01");
  ASSERT_NE(found, nullptr);
  ASSERT_EQ(found->kind, WORLD_MESH);
  auto* hedra = static_cast<SceneMesh*>(found->record);
  ASSERT_GT(hedra->faceCount, 0);
  const float size = hedra->boundsMax.x - hedra->boundsMin.x;
  // The bounds must be centred on each axis to within 1% of the x extent.
  EXPECT_NEAR(hedra->boundsMin.x + hedra->boundsMax.x, 0.0f, size * 0.01f);
  EXPECT_NEAR(hedra->boundsMin.y + hedra->boundsMax.y, 0.0f, size * 0.01f);
  EXPECT_NEAR(hedra->boundsMin.z + hedra->boundsMax.z, 0.0f, size * 0.01f);
  // Add up the small turns between poses half a frame apart.
  float turned = 0;
  scene.Pose(0);
  Quat previous = hedra->rotation;
  for (float frame = 0.5f; frame <= 100.0f; frame += 0.5f) {
    scene.Pose(frame);
    // The absolute value treats q and -q as the same turn, and the clamp to 1 keeps acos defined
    // when rounding pushes the dot past 1; 2 * acos gives the angle turned between the two poses.
    const float dot = std::min(1.0f, std::fabs(QuatDotNormalized(previous, hedra->rotation)));
    turned += 2 * std::acos(dot);
    previous = hedra->rotation;
  }
  EXPECT_GT(turned, kTwoPi);
}

}  // namespace
