// Scenes from our writer, posed as 3D Studio shows them: a rotation key of a
// near-full turn between small ones swings no neighbouring segment past its keys,
// a mesh carried by a camera sits where the camera's own frame puts it, and a mesh
// under a mirrored, unevenly scaled group lands on the points the file stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// ---- A mesh under a mirrored group ----

// Points and 4x4 affine matrices in the file's own axes, in double, worked here
// apart from the library: what the file says the pose is.
using Point = std::array<double, 3>;
using Affine = std::array<std::array<double, 4>, 3>;

Affine Multiply(const Affine& a, const Affine& b) {
  Affine product{};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      double sum = column == 3 ? a[row][3] : 0.0;
      for (int k = 0; k < 3; ++k) sum += a[row][k] * b[k][column];
      product[row][column] = sum;
    }
  }
  return product;
}

Point Apply(const Affine& m, const Point& p) {
  Point out;
  for (int row = 0; row < 3; ++row) out[row] = m[row][0] * p[0] + m[row][1] * p[1] + m[row][2] * p[2] + m[row][3];
  return out;
}

Affine Translation(const Point& t) { return {{{1, 0, 0, t[0]}, {0, 1, 0, t[1]}, {0, 0, 1, t[2]}}}; }
Affine Scaling(const Point& s) { return {{{s[0], 0, 0, 0}, {0, s[1], 0, 0}, {0, 0, s[2], 0}}}; }

// A 3D Studio rotation key of `angle` about a unit axis turns clockwise: by -angle
// in the right-handed sense (Rodrigues' formula).
Affine Turn(double angle, const Point& a) {
  const double c = std::cos(-angle), s = std::sin(-angle), t = 1 - c;
  return {{{t * a[0] * a[0] + c, t * a[0] * a[1] - s * a[2], t * a[0] * a[2] + s * a[1], 0},
           {t * a[0] * a[1] + s * a[2], t * a[1] * a[1] + c, t * a[1] * a[2] - s * a[0], 0},
           {t * a[0] * a[2] - s * a[1], t * a[1] * a[2] + s * a[0], t * a[2] * a[2] + c, 0}}};
}

struct NodeKeys {
  Point position, scale;
  double angle;
  Point axis;
};

Affine NodeMatrix(const NodeKeys& keys) {
  return Multiply(Multiply(Translation(keys.position), Turn(keys.angle, keys.axis)), Scaling(keys.scale));
}

Track3ds OneKey(const Point& v) { return {.keys = {Key3ds::Vector(0, float(v[0]), float(v[1]), float(v[2]))}}; }

void KeyNode3ds(Node3ds& node, const NodeKeys& keys) {
  node.tracks = {{chunk3ds::POS_TRACK_TAG, OneKey(keys.position)},
                 {chunk3ds::ROT_TRACK_TAG,
                  {.keys = {Key3ds::Rotation(0, float(keys.angle), float(keys.axis[0]), float(keys.axis[1]),
                                             float(keys.axis[2]))}}},
                 {chunk3ds::SCL_TRACK_TAG, OneKey(keys.scale)}};
}

struct Bounds {
  Vec3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
  void Add(const Vec3& p) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
};

// One exporter mirrors a group by a negative, uneven scale and a half turn about
// -z whose quaternion keeps w near 2e-7, and keys its children in the group's
// frame. Every track has one key, so the points the file stores are the pose. The
// child is turned 40 degrees inside the unevenly scaled group: its stored frame is
// slanted, not orthogonal.
TEST_F(WrittenPose, AMeshUnderAMirroredUnevenlyScaledGroupLandsOnItsStoredPoints) {
  const NodeKeys group = {{5, -7, 3}, {-0.08, -0.05, -0.28}, kPi - 4e-7, {0, 0, -1}};
  const NodeKeys child = {{10, 20, 30}, {1, 1, 1}, 40 * kDegree, {0, 0, 1}};
  const Point pivot = {3, 4, 5};
  const Affine frame = Multiply(Multiply(NodeMatrix(group), NodeMatrix(child)), Translation({-pivot[0], -pivot[1], -pivot[2]}));

  Mesh3ds mesh = Box();
  const std::vector<Point> own = {{0, 0, 0}, {100, 0, 0}, {0, 50, 0}, {0, 0, 25}, {100, 50, 25}};
  mesh.points.clear();
  for (const Point& p : own) {
    const Point stored = Apply(frame, p);
    mesh.points.push_back({float(stored[0]), float(stored[1]), float(stored[2])});
  }
  mesh.faces = {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}};
  mesh.matrix.clear();
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 3; ++row) mesh.matrix.push_back(float(frame[row][column]));
  }
  Scene3dsFile file;
  file.objects = {mesh};
  Node3ds dummy{.nodeId = 0, .name = "$$$DUMMY", .instanceName = "Mirror"};
  KeyNode3ds(dummy, group);
  Node3ds held{.nodeId = 1, .name = "Box", .parent = 0, .hasPivot = true, .pivot = {3, 4, 5}};
  KeyNode3ds(held, child);
  file.nodes = {dummy, held};
  ASSERT_EQ(SCENE_OK, Load(file));

  for (float frame : {0.0f, 50.0f, 99.0f}) {
    const SceneMesh& posed = PoseAt(frame);
    Bounds want, got;
    for (size_t i = 0; i < mesh.points.size(); ++i) {
      const Point3ds& p = mesh.points[i];
      want.Add({p.x, p.z, -p.y});  // the file's (x, y, z) in the library's axes
      got.Add(Transform(posed.matrix, posed.vertices[i].position));
    }
    const float size = Length(want.high - want.low);
    ExpectVecNear(want.low, got.low, 0.001f * size);
    ExpectVecNear(want.high, got.high, 0.001f * size);
  }
}

}  // namespace
