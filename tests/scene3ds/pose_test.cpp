// Scenes from our writer, posed as 3D Studio shows them: a rotation key of a
// near-full turn between small ones swings no neighbouring segment past its keys,
// and a mesh carried by a camera sits where the camera's own frame puts it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "expect_vec_near.h"
#include "scene_files.h"

namespace {

constexpr double kDegree = 3.141592653589793 / 180;

// The angle of the turn from a to b (q and -q are one orientation); atan2 keeps
// small angles exact where acos of a dot product would not.
double AngleBetween(const Quat& a, const Quat& b) {
  const Quat step = QuatInverse(a) * b;
  const double sine = std::sqrt(double(step.x) * step.x + double(step.y) * step.y + double(step.z) * step.z);
  return 2 * std::atan2(sine, std::fabs(double(step.w)));
}

class WrittenPose : public SceneFileTest {
 protected:
  const SceneMesh& PoseAt(float frame) {
    EXPECT_EQ(SCENE_OK, library.SetFrame(frame));
    EXPECT_EQ(SCENE_OK, library.Update());
    return *Find<SceneMesh>("Box", WORLD_MESH);
  }
};

Mesh3ds Box() {
  Mesh3ds box{.name = "Box"};
  box.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  box.faces = {{0, 1, 2}};
  return box;
}

// Keys 3 degrees apart about z, every 10 frames; the key at frame 30 is written as
// 357 degrees about -z: the same 3-degree step in orientation, reached the long
// way round, and the quaternions from it on change sign. 3D Studio's exporters
// write such keys.
TEST_F(WrittenPose, ANearFullTurnKeyLeavesTheSegmentsBesideItWithinTheirKeys) {
  const float step = static_cast<float>(3 * kDegree);
  Scene3dsFile file;
  file.objects = {Box()};
  Node3ds node{.nodeId = 0, .name = "Box"};
  Track3ds rotation;
  for (uint32_t frame = 0; frame <= 60; frame += 10) {
    if (frame == 30) {
      rotation.keys.push_back(Key3ds::Rotation(frame, static_cast<float>(357 * kDegree), 0, 0, -1));
    } else {
      rotation.keys.push_back(Key3ds::Rotation(frame, frame == 0 ? 0.0f : step, 0, 0, 1));
    }
  }
  node.tracks = {{chunk3ds::ROT_TRACK_TAG, rotation}};
  file.nodes = {node};
  ASSERT_EQ(SCENE_OK, Load(file));

  for (float start = 0; start < 60; start += 10) {
    if (start == 20) continue;  // the segment of the long way round itself
    const Quat from = PoseAt(start).rotation;
    const Quat to = PoseAt(start + 10).rotation;
    const double apart = AngleBetween(from, to);
    ASSERT_NEAR(3 * kDegree, apart, 1e-4) << "keys at " << start << " and " << start + 10;
    for (float frame = start + 0.5f; frame < start + 10; frame += 0.5f) {
      const Quat pose = PoseAt(frame).rotation;
      EXPECT_LE(AngleBetween(from, pose), apart + 0.01 * kDegree) << "frame " << frame;
      EXPECT_LE(AngleBetween(pose, to), apart + 0.01 * kDegree) << "frame " << frame;
    }
  }
}

// 3D Studio keys a camera's children in the camera's own space: x right, y up,
// looking down -z. The camera at file (0, -10, 0) looks along file +y with z up, so
// a child at (2, 3, -5) there sits at file (2, -5, 3), its axes turned with the
// camera's: x to file x, y to file z, z to file -y.
TEST_F(WrittenPose, AMeshCarriedByACameraStaysInItsView) {
  Scene3dsFile file;
  Mesh3ds box = Box();
  box.points = {{2, -5, 3}, {3, -5, 3}, {2, -5, 4}};  // the child's own (0,0,0), (1,0,0), (0,1,0)
  box.matrix = {1, 0, 0, 0, 0, 1, 0, -1, 0, 2, -5, 3};
  file.objects = {Camera3ds{.name = "Camera01", .position = {0, -10, 0}, .target = {0, 0, 0}}, box};
  Node3ds camera{.tag = chunk3ds::CAMERA_NODE_TAG, .nodeId = 0, .name = "Camera01"};
  camera.tracks = {{chunk3ds::POS_TRACK_TAG, {.keys = {Key3ds::Vector(0, 0, -10, 0)}}}};
  Node3ds target{.tag = chunk3ds::TARGET_NODE_TAG, .nodeId = 1, .name = "Camera01"};
  target.tracks = {{chunk3ds::POS_TRACK_TAG, {.keys = {Key3ds::Vector(0, 0, 0, 0)}}}};
  Node3ds held{.nodeId = 2, .name = "Box", .parent = 0};
  held.tracks = {{chunk3ds::POS_TRACK_TAG, {.keys = {Key3ds::Vector(0, 2, 3, -5)}}},
                 {chunk3ds::ROT_TRACK_TAG, {.keys = {Key3ds::Rotation(0, 0, 0, 0, 1)}}},
                 {chunk3ds::SCL_TRACK_TAG, {.keys = {Key3ds::Vector(0, 1, 1, 1)}}}};
  file.nodes = {camera, held, target};
  ASSERT_EQ(SCENE_OK, Load(file));

  const SceneMesh& mesh = PoseAt(0);
  // File points (x, y, z) in the library's axes: (x, z, -y).
  const Vec3 expected[] = {{2, 3, 5}, {3, 3, 5}, {2, 4, 5}};
  for (int i = 0; i < 3; ++i) ExpectVecNear(expected[i], Transform(mesh.matrix, mesh.vertices[i].position), 1e-4f);
}

}  // namespace
