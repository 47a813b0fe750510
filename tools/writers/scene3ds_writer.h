// 3D Studio scene (.3ds) writer, for making the show's scenes and for tests that
// need scenes of a known shape. It knows only the file format.
//
// Two levels:
// - Chunk3dsWriter writes raw chunks (id, length, data, sub-chunks) and backfills
//   each length when the chunk ends; tests use it to build odd or broken files.
// - Scene3dsFile describes a whole scene: the version, the mesh-editor data
//   (materials with their maps, then named objects: meshes, cameras, lights) and
//   the keyframer data (segment, nodes with their headers, pivots and tracks).
//   WriteScene3ds lays it out as 3D Studio does, so that the byte at offset 28 is
//   the low byte of the mesh version.
//
// Everything is in the file's own terms: points in its Z-up axes, angles in
// radians for rotation keys, colours 0..1, percentages 0..100, lenses in mm.
//
//   Scene3dsFile scene;
//   Mesh3ds box{"Box01"};
//   box.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
//   box.faces = {{0, 1, 2}};
//   scene.objects.push_back(box);
//   Node3ds node{.name = "Box01"};
//   node.tracks.push_back({chunk3ds::POS_TRACK_TAG, {.keys = {Key3ds::Vector(0, 0, 0, 0)}}});
//   scene.nodes.push_back(node);
//   std::vector<uint8_t> bytes = WriteScene3ds(scene);
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "scene3ds/chunk_ids.h"

class Chunk3dsWriter {
 public:
  // Opens a chunk; everything written until its End is its data and sub-chunks.
  void Begin(uint16_t id);
  // Closes the innermost open chunk and writes its length.
  void End();
  // A chunk with no sub-chunks whose data `body` writes.
  template <typename Body>
  void Chunk(uint16_t id, Body body) {
    Begin(id);
    body();
    End();
  }

  void U8(uint8_t value);
  void U16(uint16_t value);
  void I16(int16_t value);
  void U32(uint32_t value);
  void Float(float value);
  void Floats(std::initializer_list<float> values);
  // Zero-terminated.
  void String(const std::string& text);
  void Bytes(const std::vector<uint8_t>& bytes);

  // The bytes so far (every chunk should be closed).
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  std::vector<size_t> open_;  // offsets of the chunks not yet ended
};

struct Point3ds {
  float x = 0, y = 0, z = 0;
};

struct Colour3ds {
  float r = 0, g = 0, b = 0;
};

// ---- Mesh-editor data ----

struct Map3ds {
  std::string fileName{};  // empty: no map
  uint16_t tiling = 0;
  float uScale = 1, vScale = 1, uOffset = 0, vOffset = 0, rotation = 0;
  uint16_t strength = 100;  // percent, written as the map's own percentage chunk
};

struct Material3ds {
  std::string name{};
  Colour3ds ambient{}, diffuse{}, specular{};
  bool floatColours = false;  // COLOR_F instead of COLOR_24
  // Percentage chunks: (container id such as MAT_SHININESS, percent).
  std::vector<std::pair<uint16_t, uint16_t>> percentages{};
  uint16_t shading = 3;
  bool twoSided = false, additive = false, wire = false, decal = false;
  Map3ds textureMap{}, bumpMap{}, reflectionMap{};
};

struct Face3ds {
  uint16_t a = 0, b = 0, c = 0;
  uint16_t flags = 7;  // edge visibility bits; 0x8 and 0x10 are the wrap flags
};

struct MaterialGroup3ds {
  std::string material{};
  std::vector<uint16_t> faces{};
};

struct Mesh3ds {
  std::string name{};
  std::vector<Point3ds> points{};  // in world space, as 3D Studio stores them
  std::vector<Face3ds> faces{};
  std::vector<std::pair<float, float>> texCoords{};  // empty: no TEX_VERTS
  std::vector<MaterialGroup3ds> materialGroups{};
  // The object's frame: axes x, y and z, then the origin (12 floats); empty: none.
  std::vector<float> matrix{};
};

struct Camera3ds {
  std::string name{};
  Point3ds position{}, target{};
  float bank = 0;   // degrees
  float lens = 50;  // mm
};

struct Light3ds {
  std::string name{};
  Point3ds position{};
  Colour3ds colour{1, 1, 1};
  bool spot = false;
  Point3ds target{};  // spot lights
  float hotspot = 30, falloff = 45;
};

using Object3ds = std::variant<Mesh3ds, Camera3ds, Light3ds>;

// ---- Keyframer data ----

// One key of any track; which fields count depends on the track's chunk.
struct Key3ds {
  uint32_t frame = 0;
  float tension = 0, continuity = 0, bias = 0, easeTo = 0, easeFrom = 0;
  std::vector<float> values{};  // 1 (fov, roll), 3 (vectors) or 4 (angle, axis)
  std::string morphTarget{};    // morph keys

  static Key3ds Float(uint32_t frame, float value);
  static Key3ds Vector(uint32_t frame, float x, float y, float z);
  // A rotation by `angle` radians about the axis, relative to the previous key.
  static Key3ds Rotation(uint32_t frame, float angle, float x, float y, float z);
  static Key3ds Morph(uint32_t frame, const std::string& target);
  // Hide keys are bare frames (only `frame` is written).
  static Key3ds Hide(uint32_t frame);
  // The same key with spline parameters (each written only when not 0).
  Key3ds Tcb(float tension, float continuity, float bias, float easeTo = 0, float easeFrom = 0) const;
};

struct Track3ds {
  uint16_t flags = 0;  // chunk3ds::kTrackRepeat or kTrackLoop, or 0
  std::vector<Key3ds> keys{};
};

struct Node3ds {
  uint16_t tag = chunk3ds::OBJECT_NODE_TAG;
  int nodeId = -1;  // written as NODE_ID when not -1
  std::string name{};  // the animated object's name, "$$$DUMMY" or "$AMBIENT$"
  uint16_t flags1 = 0, flags2 = 0;
  int16_t parent = -1;  // parent's node id
  std::string instanceName{};  // empty: none
  bool hasPivot = false;
  Point3ds pivot{};
  // (track chunk id such as POS_TRACK_TAG, track), written in this order.
  std::vector<std::pair<uint16_t, Track3ds>> tracks{};
};

struct Scene3dsFile {
  uint32_t version = 3;
  uint32_t meshVersion = 3;  // its low byte lands at offset 28
  std::vector<Material3ds> materials{};
  std::vector<Object3ds> objects{};  // after the materials, in this order
  bool hasKeyframer = true;
  uint32_t frameStart = 0, frameEnd = 100;
  std::vector<Node3ds> nodes{};
};

std::vector<uint8_t> WriteScene3ds(const Scene3dsFile& scene);

// The pieces WriteScene3ds is made of, for files laid out differently.
void WriteMaterial3ds(Chunk3dsWriter& out, const Material3ds& material);
void WriteObject3ds(Chunk3dsWriter& out, const Object3ds& object);
void WriteNode3ds(Chunk3dsWriter& out, const Node3ds& node);
void WriteTrack3ds(Chunk3dsWriter& out, uint16_t chunkId, const Track3ds& track);
