// Building blocks for the scenes: meshes assembled from quads, boxes, rings and
// cylinders (in the file's Z-up axes, faces counter-clockwise seen from
// outside), and keyframer nodes with their tracks.
#pragma once

#include <string>
#include <vector>

#include "writers/scene3ds_writer.h"

Point3ds operator+(Point3ds a, Point3ds b);
Point3ds operator-(Point3ds a, Point3ds b);
Point3ds operator*(Point3ds a, float k);
Point3ds Cross(Point3ds a, Point3ds b);
float Dot(Point3ds a, Point3ds b);

// Gathers the points, faces and texture coordinates of one mesh around its own
// origin; Mesh() then places it in the world at `origin` as 3D Studio stores it
// (world points and the object's frame), all faces in one material.
class MeshBuilder {
 public:
  // A quad p0 p1 p2 p3 (counter-clockwise seen from outside) as two triangles.
  void Quad(const Point3ds (&p)[4], const std::pair<float, float> (&uv)[4]);
  void Triangle(const Point3ds (&p)[3], const std::pair<float, float> (&uv)[3]);

  // A box around `centre` with half sizes along x, y and z. With `tile` 0 every
  // face shows the whole texture upright for a viewer whose "up" is `up` (faces
  // along `up` use the y axis instead); otherwise the texture repeats every
  // 1 / `tile` units.
  void Box(Point3ds centre, Point3ds half, float tile, Point3ds up = {0, 0, 1});
  // A ring around the y axis through `centre`, of square section: `radius` to
  // the middle of the section, `half` the section's half size, `sides` segments.
  void Ring(Point3ds centre, float radius, float half, int sides, float tile);
  // An upright cylinder with caps, standing on `base`.
  void Cylinder(Point3ds base, float radius, float height, int sides, float tile);

  size_t FaceCount() const { return faces_.size(); }
  Mesh3ds Mesh(const std::string& name, Point3ds origin, const std::string& material) const;

 private:
  std::vector<Point3ds> points_;
  std::vector<Face3ds> faces_;
  std::vector<std::pair<float, float>> uvs_;
};

// A material whose texture map is `file`.
Material3ds TexturedMaterial(const std::string& name, const std::string& file, Colour3ds diffuse);

// Tracks: the keys as given, with the track's repeat/loop flags.
Track3ds MakeTrack(std::vector<Key3ds> keys, uint16_t flags = 0);
// A rotation track that holds still (one key of angle 0).
Track3ds StillRotation();
// A scale track of (1, 1, 1).
Track3ds UnitScale();

// An object node with id `id` under `parent` (-1 for none), with position,
// rotation and scale tracks.
Node3ds ObjectNode(int id, const std::string& name, int parent, Track3ds position, Track3ds rotation);
// A dummy (an empty transform that parents others) named `instance`.
Node3ds DummyNode(int id, const std::string& instance, int parent, Track3ds position, Track3ds rotation);
// The camera's node and its target's node, both named after the camera.
Node3ds CameraNode(int id, const std::string& camera, Track3ds position);
Node3ds TargetNode(int id, const std::string& camera, Track3ds position);
