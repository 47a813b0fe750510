// MeshBuilder and the node and track helpers of the scenes.
#include "scene_kit.h"

#include <cmath>

namespace {

// A full turn in radians, used to split rings and cylinders into equal angular steps.
constexpr float kTwoPi = 6.2831853f;

// Unit direction in the x-z plane, so rings are built around the y axis; angle 0 gives +x and a
// quarter turn gives +z.
Point3ds RingDirection(float angle) { return {std::cos(angle), 0, std::sin(angle)}; }

}  // namespace

Point3ds operator+(Point3ds a, Point3ds b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3ds operator-(Point3ds a, Point3ds b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3ds operator*(Point3ds a, float k) { return {a.x * k, a.y * k, a.z * k}; }
Point3ds Cross(Point3ds a, Point3ds b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Point3ds a, Point3ds b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Every triangle gets three new points and UVs, so points_ and uvs_ stay the same length and no
// two faces share a vertex.
void MeshBuilder::Triangle(const Point3ds (&p)[3], const std::pair<float, float> (&uv)[3]) {
  const auto first = static_cast<uint16_t>(points_.size());
  for (int i = 0; i < 3; ++i) {
    points_.push_back(p[i]);
    uvs_.push_back(uv[i]);
  }
  faces_.push_back({first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2)});
}

// Splits along the p[0]-p[2] diagonal; both halves keep the quad's corner order, so they face the
// same way.
void MeshBuilder::Quad(const Point3ds (&p)[4], const std::pair<float, float> (&uv)[4]) {
  Triangle({p[0], p[1], p[2]}, {uv[0], uv[1], uv[2]});
  Triangle({p[0], p[2], p[3]}, {uv[0], uv[2], uv[3]});
}

namespace {

// Orders a quad's corners so that it faces `outward` (counter-clockwise seen from there).
void Orient(Point3ds (&p)[4], std::pair<float, float> (&uv)[4], Point3ds outward) {
  // When the normal of p[0], p[1], p[2] points away from `outward`, swapping p[1] and p[3]
  // reverses the winding. A zero dot leaves the order as it is.
  if (Dot(Cross(p[1] - p[0], p[2] - p[0]), outward) >= 0) return;
  std::swap(p[1], p[3]);
  std::swap(uv[1], uv[3]);
}

}  // namespace

// For each of the six faces, n is its normal, u its in-face "up" and r = u × n its right. extent
// gives the box's half size along any axis direction. Example: half {9, 1, 6.5}, n = +y, up = -z
// gives r = +x, so hn = 1, hr = 9, hu = 6.5.
void MeshBuilder::Box(Point3ds centre, Point3ds half, float tile, Point3ds up) {
  const Point3ds axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  auto extent = [&](Point3ds direction) {
    return std::fabs(direction.x) * half.x + std::fabs(direction.y) * half.y + std::fabs(direction.z) * half.z;
  };
  for (const Point3ds& axis : axes)
    for (float sign : {1.0f, -1.0f}) {
      const Point3ds n = axis * sign;
      // When the face lies across `up`, another up is chosen: +z, or +y if `up` is itself along z.
      // With up = -z, the two z faces use +y.
      const Point3ds u = std::fabs(Dot(n, up)) > 0.9f ? (std::fabs(up.z) > 0.9f ? Point3ds{0, 1, 0} : Point3ds{0, 0, 1}) : up;
      const Point3ds r = Cross(u, n);
      const float hn = extent(n), hr = extent(r), hu = extent(u);
      Point3ds p[4];
      std::pair<float, float> uv[4];
      const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (int i = 0; i < 4; ++i) {
        p[i] = centre + n * hn + r * (corners[i][0] * hr) + u * (corners[i][1] * hu);
        // With tile 0, each face holds the whole texture, with v = 0 at its top edge. Otherwise
        // UVs are a planar projection of the position, so a tile of 0.01 repeats once per 100
        // units. That position is before Mesh adds the origin.
        uv[i] = tile == 0 ? std::pair{(corners[i][0] + 1) * 0.5f, (1 - corners[i][1]) * 0.5f}
                          : std::pair{Dot(p[i], r) * tile, -Dot(p[i], u) * tile};
      }
      // Orient runs after the UVs are set, so a swap moves each corner together with its UV.
      Orient(p, uv, n);
      Quad(p, uv);
    }
}

// A ring of square cross-section, 2·half thick, around the y axis. u follows the arc length at the
// centre radius, and v spans 2·half·tile on each side.
void MeshBuilder::Ring(Point3ds centre, float radius, float half, int sides, float tile) {
  const Point3ds axis{0, 1, 0};
  for (int i = 0; i < sides; ++i) {
    const float a0 = kTwoPi * i / sides, a1 = kTwoPi * (i + 1) / sides;
    const float u0 = a0 * radius * tile, u1 = a1 * radius * tile;
    // The section's four sides: outer, inner, front and back, as (radial, axial) corner pairs.
    const float sidesOfSection[4][4] = {{1, -1, 1, 1}, {-1, 1, -1, -1}, {-1, -1, 1, -1}, {1, 1, -1, 1}};
    for (const auto& side : sidesOfSection) {
      auto corner = [&](float angle, float radial, float axial) {
        return centre + RingDirection(angle) * (radius + radial * half) + axis * (axial * half);
      };
      Point3ds p[4] = {corner(a0, side[0], side[1]), corner(a1, side[0], side[1]), corner(a1, side[2], side[3]),
                       corner(a0, side[2], side[3])};
      std::pair<float, float> uv[4] = {{u0, 0}, {u1, 0}, {u1, 2 * half * tile}, {u0, 2 * half * tile}};
      // The outward direction of each side is taken from the section's centre line to the side's
      // middle. This points outward for the outer side, toward the axis for the inner side, and
      // along ±y for the front and back.
      const Point3ds middle = (p[0] + p[2]) * 0.5f;
      const Point3ds sectionCentre = centre + RingDirection((a0 + a1) / 2) * radius;
      Orient(p, uv, middle - sectionCentre);
      Quad(p, uv);
    }
  }
}

// A closed prism along +z. Each step adds one side quad facing d0 + d1 and one fan triangle for
// each cap. The caps map onto the texture's central disc of radius 0.5.
void MeshBuilder::Cylinder(Point3ds base, float radius, float height, int sides, float tile) {
  const Point3ds top = base + Point3ds{0, 0, height};
  for (int i = 0; i < sides; ++i) {
    const float a0 = kTwoPi * i / sides, a1 = kTwoPi * (i + 1) / sides;
    const Point3ds d0{std::cos(a0), std::sin(a0), 0}, d1{std::cos(a1), std::sin(a1), 0};
    const float u0 = a0 * radius * tile, u1 = a1 * radius * tile;
    Point3ds p[4] = {base + d0 * radius, base + d1 * radius, top + d1 * radius, top + d0 * radius};
    std::pair<float, float> uv[4] = {{u0, 0}, {u1, 0}, {u1, height * tile}, {u0, height * tile}};
    Orient(p, uv, d0 + d1);
    Quad(p, uv);
    Triangle({top, top + d0 * radius, top + d1 * radius}, {{0.5f, 0.5f}, {0.5f + d0.x / 2, 0.5f + d0.y / 2}, {0.5f + d1.x / 2, 0.5f + d1.y / 2}});
    // The corners are reversed from the top cap, so this cap faces -z.
    Triangle({base, base + d1 * radius, base + d0 * radius}, {{0.5f, 0.5f}, {0.5f + d1.x / 2, 0.5f + d1.y / 2}, {0.5f + d0.x / 2, 0.5f + d0.y / 2}});
  }
}

// The points are moved by `origin`, and the matrix stores the same origin as its translation with
// no rotation. All faces go into a single material group.
Mesh3ds MeshBuilder::Mesh(const std::string& name, Point3ds origin, const std::string& material) const {
  Mesh3ds mesh;
  mesh.name = name;
  for (const Point3ds& p : points_) mesh.points.push_back(p + origin);
  mesh.faces = faces_;
  mesh.texCoords = uvs_;
  mesh.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, origin.x, origin.y, origin.z};
  MaterialGroup3ds group{material, {}};
  for (size_t i = 0; i < faces_.size(); ++i) group.faces.push_back(static_cast<uint16_t>(i));
  mesh.materialGroups.push_back(group);
  return mesh;
}

Material3ds TexturedMaterial(const std::string& name, const std::string& file, Colour3ds diffuse) {
  Material3ds material;
  material.name = name;
  material.ambient = {0.2f, 0.2f, 0.2f};
  material.diffuse = diffuse;
  material.specular = {0.9f, 0.9f, 0.9f};
  material.percentages = {{chunk3ds::MAT_SHININESS, 30}, {chunk3ds::MAT_SHIN2PCT, 60}};
  material.textureMap.fileName = file;
  return material;
}

Track3ds MakeTrack(std::vector<Key3ds> keys, uint16_t flags) {
  Track3ds track;
  track.flags = flags;
  track.keys = std::move(keys);
  return track;
}

Track3ds StillRotation() { return MakeTrack({Key3ds::Rotation(0, 0, 0, 0, 1)}); }
Track3ds UnitScale() { return MakeTrack({Key3ds::Vector(0, 1, 1, 1)}); }

namespace {

// Callers pass -1 as the parent for a node at the top of the hierarchy. The value is stored as
// int16_t.
Node3ds Node(uint16_t tag, int id, const std::string& name, int parent) {
  Node3ds node;
  node.tag = tag;
  node.nodeId = id;
  node.name = name;
  node.parent = static_cast<int16_t>(parent);
  return node;
}

}  // namespace

// The scale track is always a single unit key.
Node3ds ObjectNode(int id, const std::string& name, int parent, Track3ds position, Track3ds rotation) {
  Node3ds node = Node(chunk3ds::OBJECT_NODE_TAG, id, name, parent);
  node.hasPivot = true;
  node.tracks = {{chunk3ds::POS_TRACK_TAG, std::move(position)},
                 {chunk3ds::ROT_TRACK_TAG, std::move(rotation)},
                 {chunk3ds::SCL_TRACK_TAG, UnitScale()}};
  return node;
}

Node3ds DummyNode(int id, const std::string& instance, int parent, Track3ds position, Track3ds rotation) {
  // A dummy is an object node named "$$$DUMMY". The caller's name is kept as its instance name.
  Node3ds node = ObjectNode(id, "$$$DUMMY", parent, std::move(position), std::move(rotation));
  node.instanceName = instance;
  return node;
}

Node3ds CameraNode(int id, const std::string& camera, Track3ds position) {
  Node3ds node = Node(chunk3ds::CAMERA_NODE_TAG, id, camera, -1);
  // The field of view and roll are fixed at one key each, 63 and 0.
  node.tracks = {{chunk3ds::POS_TRACK_TAG, std::move(position)},
                 {chunk3ds::FOV_TRACK_TAG, MakeTrack({Key3ds::Float(0, 63.0f)})},
                 {chunk3ds::ROLL_TRACK_TAG, MakeTrack({Key3ds::Float(0, 0.0f)})}};
  return node;
}

// The target node carries the camera's own name and has only a position track.
Node3ds TargetNode(int id, const std::string& camera, Track3ds position) {
  Node3ds node = Node(chunk3ds::TARGET_NODE_TAG, id, camera, -1);
  node.tracks = {{chunk3ds::POS_TRACK_TAG, std::move(position)}};
  return node;
}
