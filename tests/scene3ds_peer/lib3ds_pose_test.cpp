// Where lib3ds puts a mesh under one-key hierarchies of groups, the scene library
// puts it too: random hierarchies with mirrored, unevenly scaled groups turned
// half turns, rotation axes written a little off unit length, meshes stored as
// mirrored objects, and the group of the report that found the fault. lib3ds
// gives the outside opinion of what such a file means: it mirrors the points of
// a mesh stored in a mirrored frame in the mesh's own x, then applies its node
// matrix, the pivot and the inverse of the stored frame. It takes every node
// chain for unmirrored, so only such hierarchies are held against it (the scene
// library's own suite poses the others).
#include <gtest/gtest.h>

#include <lib3ds/file.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>
#include <lib3ds/vector.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "hierarchy_scenes.h"
#include "io/xf.h"
#include "scene3ds/scene_model.h"
#include "support/test_files.h"

namespace {

// The mesh's points as lib3ds poses them at `frame`, in the file's axes.
std::vector<Point> PosedByLib3ds(const std::string& path, float frame) {
  std::vector<Point> posed;
  Lib3dsFile* file = lib3ds_file_load(path.c_str());
  if (file == nullptr) return posed;
  lib3ds_file_eval(file, frame);
  Lib3dsNode* node = lib3ds_file_node_by_name(file, "Box", LIB3DS_OBJECT_NODE);
  Lib3dsMesh* mesh = lib3ds_file_mesh_by_name(file, "Box");
  if (node != nullptr && mesh != nullptr) {
    Lib3dsMatrix fromStored;
    lib3ds_matrix_copy(fromStored, mesh->matrix);
    lib3ds_matrix_inv(fromStored);
    Lib3dsMatrix placed;
    lib3ds_matrix_copy(placed, node->matrix);
    const float* pivot = node->data.object.pivot;
    lib3ds_matrix_translate_xyz(placed, -pivot[0], -pivot[1], -pivot[2]);
    lib3ds_matrix_mult(placed, fromStored);
    for (unsigned i = 0; i < mesh->points; ++i) {
      Lib3dsVector p;
      lib3ds_vector_transform(p, placed, mesh->pointL[i].pos);
      posed.push_back({p[0], p[1], p[2]});
    }
  }
  lib3ds_file_free(file);
  return posed;
}

class Lib3dsPose : public ::testing::Test {
 protected:
  Lib3dsPose() : library_(SCENE_HIERARCHY) {}
  void SetUp() override {
    XF_SetSearchPath(dir_.Path().string().c_str());
    ASSERT_EQ(SCENE_OK, library_.AllocScene(&scene_));
  }
  void TearDown() override {
    library_.FreeScene(scene_);
    delete scene_;
  }

  // The mesh's points as the scene library poses them at `frame`, in the file's axes.
  std::vector<Point> OurPose(float frame) {
    std::vector<Point> posed;
    WorldNode* found = nullptr;
    library_.FindByName("Box", &found);
    if (library_.SetFrame(frame) != SCENE_OK || library_.Update() != SCENE_OK || found == nullptr) return posed;
    const auto* mesh = static_cast<const SceneMesh*>(found->record);
    for (int i = 0; i < mesh->vertexCount; ++i) {
      const Vec3 p = Transform(mesh->matrix, mesh->vertices[i].position);
      posed.push_back({p.x, -p.z, p.y});  // the library's Y-up axes back to the file's
    }
    return posed;
  }

  // Both readers pose `h` as lib3ds does, within `tolerance` of the mesh's size.
  void ExpectPosedAsLib3dsPosesIt(const Hierarchy& h, double tolerance) {
    std::vector<Point> stored;
    const std::string path = dir_.Write("scene.3ds", WriteScene3ds(HierarchyFile(h, &stored))).string();
    ASSERT_EQ(SCENE_OK, library_.Load("scene.3ds", scene_));
    library_.SetScene(scene_);
    double size = 0;
    for (const Point& p : stored) size = std::max({size, std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])});
    for (const float frame : {0.0f, 50.0f}) {
      const std::vector<Point> theirs = PosedByLib3ds(path, frame);
      const std::vector<Point> ours = OurPose(frame);
      ASSERT_EQ(theirs.size(), stored.size());
      ASSERT_EQ(ours.size(), stored.size());
      for (size_t i = 0; i < stored.size(); ++i) {
        for (int axis = 0; axis < 3; ++axis) {
          EXPECT_NEAR(theirs[i][axis], stored[i][axis], tolerance * size) << "lib3ds, point " << i << " at " << frame;
          EXPECT_NEAR(ours[i][axis], theirs[i][axis], tolerance * size) << "ours, point " << i << " at " << frame;
        }
      }
    }
    library_.FreeScene(scene_);
  }

  TempDir dir_;
  Scene3DS library_;
  SceneData* scene_ = nullptr;
};

// The report's group: scale (-1.4805, -0.556, -0.5559), a half turn, x = -0.027,
// turned about each axis in each direction, its axis written at unit length and
// 0.7% long; the mesh under it keyed mirrored in its x and stored as a mirrored
// object.
TEST_F(Lib3dsPose, TheReportedMirroredGroupOverEachAxis) {
  const Point axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Point& axis : axes) {
    for (const double writtenLength : {1.0, 1.007}) {
      SCOPED_TRACE(std::to_string(axis[0]) + " " + std::to_string(axis[1]) + " " + std::to_string(axis[2]) +
                   ", axis length " + std::to_string(writtenLength));
      Hierarchy h;
      h.groups = {{{-0.027, 0.4, 1.5}, {-1.4805, -0.556, -0.5559}, kPi, axis, writtenLength}};
      h.child = {{10, 20, 30}, {-1, 1, 1}, 0.7, {0, 0.6, 0.8}};
      h.pivot = {3, 4, 5};
      h.storedMirrored = true;
      ASSERT_GT(Determinant(PosedFrame(h)), 0);
      ExpectPosedAsLib3dsPosesIt(h, 1e-4);
    }
  }
}

TEST_F(Lib3dsPose, EveryRandomUnmirroredOneKeyHierarchy) {
  std::mt19937 random(1214);
  int held = 0;
  for (int trial = 0; held < 100; ++trial) {
    const Hierarchy h = RandomHierarchy(random);
    if (Determinant(PosedFrame(h)) < 0) continue;
    ++held;
    SCOPED_TRACE("trial " + std::to_string(trial));
    // Up to four levels of single-precision products on either side.
    ExpectPosedAsLib3dsPosesIt(h, 1e-3);
    if (HasFailure()) break;
  }
}

}  // namespace
