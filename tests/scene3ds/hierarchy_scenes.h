// One-key hierarchies of groups (dummies) over one mesh, written as .3ds files
// by our writer, with the pose the file means worked out apart from the scene
// library: points and affine matrices in the file's own axes, in double.
#pragma once

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "scene3ds/math3d.h"
#include "writers/scene3ds_writer.h"

// Points and 4x4 affine matrices in the file's own axes, in double, worked here
// apart from the library: what the file says the pose is.
using Point = std::array<double, 3>;
using Affine = std::array<std::array<double, 4>, 3>;

inline Affine Multiply(const Affine& a, const Affine& b) {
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

inline Point Apply(const Affine& m, const Point& p) {
  Point out;
  for (int row = 0; row < 3; ++row) out[row] = m[row][0] * p[0] + m[row][1] * p[1] + m[row][2] * p[2] + m[row][3];
  return out;
}

inline Affine Translation(const Point& t) { return {{{1, 0, 0, t[0]}, {0, 1, 0, t[1]}, {0, 0, 1, t[2]}}}; }
inline Affine Scaling(const Point& s) { return {{{s[0], 0, 0, 0}, {0, s[1], 0, 0}, {0, 0, s[2], 0}}}; }

// A 3D Studio rotation key of `angle` about a unit axis turns clockwise: by -angle
// in the right-handed sense (Rodrigues' formula).
inline Affine Turn(double angle, const Point& a) {
  const double c = std::cos(-angle), s = std::sin(-angle), t = 1 - c;
  return {{{t * a[0] * a[0] + c, t * a[0] * a[1] - s * a[2], t * a[0] * a[2] + s * a[1], 0},
           {t * a[0] * a[1] + s * a[2], t * a[1] * a[1] + c, t * a[1] * a[2] - s * a[0], 0},
           {t * a[0] * a[2] - s * a[1], t * a[1] * a[2] + s * a[0], t * a[2] * a[2] + c, 0}}};
}

struct NodeKeys {
  Point position, scale;
  double angle;
  Point axis;                 // of unit length: the turn the file means
  double writtenLength = 1;   // the length the file writes it at
};

inline Affine NodeMatrix(const NodeKeys& keys) {
  return Multiply(Multiply(Translation(keys.position), Turn(keys.angle, keys.axis)), Scaling(keys.scale));
}

inline Track3ds OneKey(const Point& v) { return {.keys = {Key3ds::Vector(0, float(v[0]), float(v[1]), float(v[2]))}}; }

inline void KeyNode3ds(Node3ds& node, const NodeKeys& keys) {
  node.tracks = {{chunk3ds::POS_TRACK_TAG, OneKey(keys.position)},
                 {chunk3ds::ROT_TRACK_TAG,
                  {.keys = {Key3ds::Rotation(0, float(keys.angle), float(keys.axis[0] * keys.writtenLength),
                                             float(keys.axis[1] * keys.writtenLength),
                                             float(keys.axis[2] * keys.writtenLength))}}},
                 {chunk3ds::SCL_TRACK_TAG, OneKey(keys.scale)}};
}

// A hierarchy of groups (dummies), outermost first, holding one mesh keyed with
// `child` about `pivot`: every track has one key, so the pose at any frame is
// the pose the file stores. The mesh's stored points and object frame are worked
// out here in double from the keys; posed, it must land on them.
struct Hierarchy {
  std::vector<NodeKeys> groups;
  NodeKeys child;
  Point pivot;
  // The file stores the mesh as 3D Studio stores a mirrored object: its frame
  // mirrored in its own x (the points stay where the keys put them).
  bool storedMirrored = false;
};

// The determinant of the linear part.
inline double Determinant(const Affine& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Where the keys put the mesh's own points: the groups, the mesh's node and its pivot.
inline Affine PosedFrame(const Hierarchy& h) {
  Affine frame = Translation({0, 0, 0});
  for (const NodeKeys& group : h.groups) frame = Multiply(frame, NodeMatrix(group));
  return Multiply(Multiply(frame, NodeMatrix(h.child)), Translation({-h.pivot[0], -h.pivot[1], -h.pivot[2]}));
}

inline const std::vector<Point> kOwnPoints = {{0, 0, 0}, {100, 0, 0}, {0, 50, 0}, {0, 0, 25}, {100, 50, 25}, {-30, 20, -40}};

inline Scene3dsFile HierarchyFile(const Hierarchy& h, std::vector<Point>* stored) {
  const Affine frame = PosedFrame(h);
  const Affine storedFrame = h.storedMirrored ? Multiply(frame, Scaling({-1, 1, 1})) : frame;

  Mesh3ds mesh{.name = "Box"};
  stored->clear();
  for (const Point& p : kOwnPoints) {
    stored->push_back(Apply(frame, p));
    mesh.points.push_back({float(stored->back()[0]), float(stored->back()[1]), float(stored->back()[2])});
  }
  mesh.faces = {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4, 5}};
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 3; ++row) mesh.matrix.push_back(float(storedFrame[row][column]));
  }
  Scene3dsFile file;
  file.objects = {mesh};
  for (size_t i = 0; i < h.groups.size(); ++i) {
    Node3ds dummy{.nodeId = int(i), .name = "$$$DUMMY", .parent = int16_t(int(i) - 1),
                  .instanceName = "Group" + std::to_string(i)};
    KeyNode3ds(dummy, h.groups[i]);
    file.nodes.push_back(dummy);
  }
  Node3ds held{.nodeId = int(h.groups.size()), .name = "Box", .parent = int16_t(int(h.groups.size()) - 1),
               .hasPivot = true, .pivot = {float(h.pivot[0]), float(h.pivot[1]), float(h.pivot[2])}};
  KeyNode3ds(held, h.child);
  file.nodes.push_back(held);
  return file;
}

// A random hierarchy: 0 to 3 groups over the mesh, random pivot, scales with
// negative components, rotations about random axes of random angles, exact half
// turns and turns within 1e-6 of one among them, half the axes written up to 2%
// off unit length, half the meshes stored mirrored.
inline Hierarchy RandomHierarchy(std::mt19937& random) {
  std::uniform_real_distribution<double> unit(-1, 1);
  auto size = [&] {
    const double magnitude = 0.3 + 1.7 * std::fabs(unit(random));
    return unit(random) < -0.3 ? -magnitude : magnitude;
  };
  auto axis = [&] {
    Point a;
    double length = 0;
    do {
      a = {unit(random), unit(random), unit(random)};
      length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    } while (length < 0.1);
    return Point{a[0] / length, a[1] / length, a[2] / length};
  };
  auto angle = [&] {
    switch (random() % 3) {
      case 0: return kPi;
      case 1: return kPi - 1e-6 * std::fabs(unit(random));
      default: return kPi * unit(random);
    }
  };
  auto writtenLength = [&] { return random() % 2 == 0 ? 1.0 : 1.0 + 0.02 * unit(random); };
  auto keys = [&] {
    return NodeKeys{{20 * unit(random), 20 * unit(random), 20 * unit(random)}, {size(), size(), size()}, angle(), axis(),
                    writtenLength()};
  };
  Hierarchy h;
  const int groups = int(random() % 4);
  for (int level = 0; level < groups; ++level) h.groups.push_back(keys());
  h.child = keys();
  h.pivot = {10 * unit(random), 10 * unit(random), 10 * unit(random)};
  h.storedMirrored = random() % 2 == 0;
  return h;
}
