// Scenes from our writer, posed as 3D Studio shows them: a rotation key of a
// near-full turn between small ones swings no neighbouring segment past its keys,
// a mesh carried by a camera sits where the camera's own frame puts it, and a mesh
// under mirrored, unevenly scaled groups turned a half turn (or nearly) about any
// axis, one or two deep, or under any random one-key hierarchy, lands on the
// points the file stored.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "expect_vec_near.h"
#include "hierarchy_scenes.h"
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

// ---- Meshes under one-key hierarchies of groups ----

class HierarchyPose : public WrittenPose {
 protected:
  // Loads `h` and checks, at the first and a later frame, that every posed point
  // lies on its stored point, within `tolerance` of the mesh's size.
  void ExpectOnStoredPoints(const Hierarchy& h, double tolerance) {
    std::vector<Point> stored;
    ASSERT_EQ(SCENE_OK, Load(HierarchyFile(h, &stored)));
    double size = 0;
    for (const Point& p : stored) size = std::max({size, std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])});
    for (float frame : {0.0f, 50.0f}) {
      const SceneMesh& posed = PoseAt(frame);
      ASSERT_EQ(posed.vertexCount, int(stored.size()));
      for (size_t i = 0; i < stored.size(); ++i) {
        const Point& p = stored[i];
        const Vec3 want = {float(p[0]), float(p[2]), float(-p[1])};  // in the library's axes
        SCOPED_TRACE("frame " + std::to_string(frame) + ", point " + std::to_string(i));
        ExpectVecNear(want, Transform(posed.matrix, posed.vertices[i].position), float(tolerance * size));
      }
    }
    library.FreeScene(scene);
  }
};

struct HalfTurnCase {
  Point axis;             // in the file's axes
  double angle;           // a half turn, or within 4e-7 of one
  Point scaleSigns;       // the groups' scales: these signs on uneven sizes
  int depth;              // groups above the mesh
  double writtenLength;   // of the groups' axes as the file writes them
  bool storedMirrored;    // the mesh stored as a mirrored object
};

std::string CaseName(const HalfTurnCase& c) {
  auto sign = [](double v) { return v < 0 ? std::string("m") : std::string("p"); };
  std::string name = "axis";
  for (double a : c.axis) name += a > 0 ? "p" : a < 0 ? "m" : "0";
  name += c.angle == kPi ? "_half" : "_nearhalf";
  name += "_scale" + sign(c.scaleSigns[0]) + sign(c.scaleSigns[1]) + sign(c.scaleSigns[2]);
  name += "_depth" + std::to_string(c.depth);
  name += "_axislength" + std::to_string(int(std::lround(c.writtenLength * 1000)));
  return name + (c.storedMirrored ? "_storedmirrored" : "");
}

void PrintTo(const HalfTurnCase& c, std::ostream* out) { *out << CaseName(c); }

std::vector<HalfTurnCase> HalfTurnCases() {
  const Point axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  const Point signs[] = {{1, 1, 1}, {-1, 1, 1}, {1, -1, -1}, {-1, -1, -1}};
  std::vector<HalfTurnCase> cases;
  for (const Point& axis : axes) {
    for (const double angle : {kPi, kPi - 4e-7}) {
      for (const Point& sign : signs) {
        for (const int depth : {1, 2}) {
          for (const double length : {1.0, 0.993, 1.012}) {
            for (const bool mirrored : {false, true}) cases.push_back({axis, angle, sign, depth, length, mirrored});
          }
        }
      }
    }
  }
  return cases;
}

class HalfTurnPose : public HierarchyPose, public ::testing::WithParamInterface<HalfTurnCase> {};

// As an exporter writes a mirrored group: the sizes of the report that found it
// (-1.4805, -0.556, -0.5559 at x = -0.027), here with every axis and sign, and
// the group's axis written at unit length or a little shorter or longer, and the
// mesh stored as it was keyed or, as 3D Studio stores a mirrored object, in a
// frame mirrored in its own x.
TEST_P(HalfTurnPose, AMeshUnderHalfTurnedMirroredGroupsLandsOnItsStoredPoints) {
  const HalfTurnCase& c = GetParam();
  const Point sizes[] = {{1.4805, 0.556, 0.5559}, {0.7, 1.9, 1.1}};
  const Point places[] = {{-0.027, 0.4, 1.5}, {12, -3, 7}};
  Hierarchy h;
  for (int level = 0; level < c.depth; ++level) {
    const Point& size = sizes[level];
    h.groups.push_back({places[level],
                        {c.scaleSigns[0] * size[0], c.scaleSigns[1] * size[1], c.scaleSigns[2] * size[2]},
                        c.angle,
                        c.axis,
                        c.writtenLength});
  }
  h.child = {{10, 20, 30}, {1, 1, 1}, 40 * kDegree, {0, 0.6, 0.8}};
  h.pivot = {3, 4, 5};
  h.storedMirrored = c.storedMirrored;
  ExpectOnStoredPoints(h, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(EveryAxisAndSign, HalfTurnPose, ::testing::ValuesIn(HalfTurnCases()),
                         [](const auto& info) { return CaseName(info.param); });

// Random one-key hierarchies: 1 to 4 levels (the last the mesh), random pivots,
// scales with negative components, rotations about random axes of random angles,
// exact half turns and turns within 1e-6 of one among them, half the axes
// written up to 2% off unit length, half the meshes stored mirrored.
TEST_F(HierarchyPose, EveryRandomOneKeyHierarchyLandsOnItsStoredPoints) {
  std::mt19937 random(20261214);
  for (int trial = 0; trial < 200; ++trial) {
    const Hierarchy h = RandomHierarchy(random);
    SCOPED_TRACE("trial " + std::to_string(trial) + ", " + std::to_string(h.groups.size()) + " groups");
    // Four levels of single-precision products and the inverse of a slanted
    // frame: looser than one level, and still far inside the 2-3% of a fault.
    ExpectOnStoredPoints(h, 1e-3);
    if (HasFailure()) break;
  }
}

}  // namespace
