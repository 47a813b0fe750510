// 3D Studio scene writer: raw chunks, and whole scenes laid out as 3D Studio does.
#include "writers/scene3ds_writer.h"

#include <bit>
#include <cmath>

using namespace chunk3ds;

// ---- Chunks ----

void Chunk3dsWriter::Begin(uint16_t id) {
  // Records where the chunk starts so End can find it; chunks nest, and each End closes the latest
  // Begin still open.
  open_.push_back(bytes_.size());
  U16(id);
  U32(0);  // the length, written by End
}

void Chunk3dsWriter::End() {
  const size_t start = open_.back();
  open_.pop_back();
  // The length counts the chunk's own 6-byte header, so an empty chunk has length 6; it is stored
  // little-endian over the placeholder.
  const auto length = static_cast<uint32_t>(bytes_.size() - start);
  for (int i = 0; i < 4; ++i) bytes_[start + 2 + i] = static_cast<uint8_t>(length >> (8 * i));
}

void Chunk3dsWriter::U8(uint8_t value) { bytes_.push_back(value); }

void Chunk3dsWriter::U16(uint16_t value) {
  bytes_.push_back(static_cast<uint8_t>(value));
  bytes_.push_back(static_cast<uint8_t>(value >> 8));
}

void Chunk3dsWriter::I16(int16_t value) { U16(static_cast<uint16_t>(value)); }

void Chunk3dsWriter::U32(uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The float's bit pattern, written little-endian like every other value.
void Chunk3dsWriter::Float(float value) { U32(std::bit_cast<uint32_t>(value)); }

void Chunk3dsWriter::Floats(std::initializer_list<float> values) {
  for (float value : values) Float(value);
}

void Chunk3dsWriter::String(const std::string& text) {
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  bytes_.push_back(0);
}

void Chunk3dsWriter::Bytes(const std::vector<uint8_t>& bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

// ---- Keys ----

Key3ds Key3ds::Float(uint32_t frame, float value) { return {.frame = frame, .values = {value}}; }

Key3ds Key3ds::Vector(uint32_t frame, float x, float y, float z) { return {.frame = frame, .values = {x, y, z}}; }

Key3ds Key3ds::Rotation(uint32_t frame, float angle, float x, float y, float z) {
  return {.frame = frame, .values = {angle, x, y, z}};
}

Key3ds Key3ds::Morph(uint32_t frame, const std::string& target) { return {.frame = frame, .morphTarget = target}; }

Key3ds Key3ds::Hide(uint32_t frame) { return {.frame = frame}; }

// Returns a copy and leaves this key unchanged, so it can be chained on a factory such as
// Key3ds::Vector.
Key3ds Key3ds::Tcb(float tension, float continuity, float bias, float easeTo, float easeFrom) const {
  Key3ds key = *this;
  key.tension = tension;
  key.continuity = continuity;
  key.bias = bias;
  key.easeTo = easeTo;
  key.easeFrom = easeFrom;
  return key;
}

namespace {

void WritePoint(Chunk3dsWriter& out, const Point3ds& p) { out.Floats({p.x, p.y, p.z}); }

uint8_t ColourByte(float value) {
  // Rounds, then clamps to 0..255: 0.5 gives 127.5, rounded to 128, and 1.2 gives 306, clamped to
  // 255.
  const float scaled = std::round(value * 255.0f);
  return static_cast<uint8_t>(scaled < 0 ? 0 : (scaled > 255 ? 255 : scaled));
}

void WriteColour(Chunk3dsWriter& out, const Colour3ds& colour, bool asFloats) {
  if (asFloats) {
    out.Chunk(COLOR_F, [&] { out.Floats({colour.r, colour.g, colour.b}); });
  } else {
    out.Chunk(COLOR_24, [&] {
      out.U8(ColourByte(colour.r));
      out.U8(ColourByte(colour.g));
      out.U8(ColourByte(colour.b));
    });
  }
}

void WritePercentage(Chunk3dsWriter& out, uint16_t percent) {
  out.Chunk(INT_PERCENTAGE, [&] { out.U16(percent); });
}

void WriteMap(Chunk3dsWriter& out, uint16_t id, const Map3ds& map) {
  if (map.fileName.empty()) return;
  // The strength comes first as its percentage sub-chunk, then the name, tiling, scales, offsets
  // and rotation, each in its own chunk.
  out.Begin(id);
  WritePercentage(out, map.strength);
  out.Chunk(MAT_MAPNAME, [&] { out.String(map.fileName); });
  out.Chunk(MAT_MAP_TILING, [&] { out.U16(map.tiling); });
  out.Chunk(MAT_MAP_USCALE, [&] { out.Float(map.uScale); });
  out.Chunk(MAT_MAP_VSCALE, [&] { out.Float(map.vScale); });
  out.Chunk(MAT_MAP_UOFFSET, [&] { out.Float(map.uOffset); });
  out.Chunk(MAT_MAP_VOFFSET, [&] { out.Float(map.vOffset); });
  out.Chunk(MAT_MAP_ANG, [&] { out.Float(map.rotation); });
  out.End();
}

void WriteFlagChunk(Chunk3dsWriter& out, uint16_t id, bool set) {
  // The flag is the chunk's presence: either a 6-byte chunk with no data, or nothing.
  if (set) out.Chunk(id, [] {});
}

void WriteMesh(Chunk3dsWriter& out, const Mesh3ds& mesh) {
  out.Begin(N_TRI_OBJECT);
  out.Chunk(POINT_ARRAY, [&] {
    out.U16(static_cast<uint16_t>(mesh.points.size()));
    for (const Point3ds& p : mesh.points) WritePoint(out, p);
  });
  if (!mesh.texCoords.empty()) {
    out.Chunk(TEX_VERTS, [&] {
      out.U16(static_cast<uint16_t>(mesh.texCoords.size()));
      for (const auto& [u, v] : mesh.texCoords) out.Floats({u, v});
    });
  }
  // Written only when exactly 12 floats are given; any other size leaves the chunk out.
  if (mesh.matrix.size() == 12) {
    out.Chunk(MESH_MATRIX, [&] {
      for (float value : mesh.matrix) out.Float(value);
    });
  }
  // Opened with Begin rather than Chunk because the material and smoothing groups are sub-chunks
  // placed after the face data inside it.
  out.Begin(FACE_ARRAY);
  out.U16(static_cast<uint16_t>(mesh.faces.size()));
  for (const Face3ds& face : mesh.faces) {
    out.U16(face.a);
    out.U16(face.b);
    out.U16(face.c);
    out.U16(face.flags);
  }
  for (const MaterialGroup3ds& group : mesh.materialGroups) {
    out.Chunk(MSH_MAT_GROUP, [&] {
      out.String(group.material);
      out.U16(static_cast<uint16_t>(group.faces.size()));
      for (uint16_t face : group.faces) out.U16(face);
    });
  }
  out.Chunk(SMOOTH_GROUP, [&] {
    // One 32-bit value per face, 1 for each, so all faces carry the same value.
    for (size_t i = 0; i < mesh.faces.size(); ++i) out.U32(1);
  });
  // Closes FACE_ARRAY first, then N_TRI_OBJECT.
  out.End();
  out.End();
}

void WriteCamera(Chunk3dsWriter& out, const Camera3ds& camera) {
  out.Chunk(N_CAMERA, [&] {
    WritePoint(out, camera.position);
    WritePoint(out, camera.target);
    out.Floats({camera.bank, camera.lens});
  });
}

void WriteLight(Chunk3dsWriter& out, const Light3ds& light) {
  out.Begin(N_DIRECT_LIGHT);
  WritePoint(out, light.position);
  // The colour follows the position as a float colour sub-chunk, ahead of any spotlight sub-chunk.
  WriteColour(out, light.colour, true);
  if (light.spot) {
    out.Chunk(DL_SPOTLIGHT, [&] {
      WritePoint(out, light.target);
      out.Floats({light.hotspot, light.falloff});
    });
  }
  out.End();
}

const std::string& ObjectName(const Object3ds& object) {
  // Each alternative of the variant has a name field, so one generic lambda serves all three.
  return std::visit([](const auto& o) -> const std::string& { return o.name; }, object);
}

// The flags word of a key header: one bit per spline parameter that follows.
uint16_t SplineFlags(const Key3ds& key) {
  uint16_t flags = 0;
  // Only non-zero parameters set a bit, and WriteKey writes a float only for each set bit.
  if (key.tension != 0) flags |= kKeyTension;
  if (key.continuity != 0) flags |= kKeyContinuity;
  if (key.bias != 0) flags |= kKeyBias;
  if (key.easeTo != 0) flags |= kKeyEaseTo;
  if (key.easeFrom != 0) flags |= kKeyEaseFrom;
  return flags;
}

void WriteKey(Chunk3dsWriter& out, uint16_t chunkId, const Key3ds& key) {
  out.U32(key.frame);
  // Hide keys carry the frame alone, with no flags word.
  if (chunkId == HIDE_TRACK_TAG) return;
  const uint16_t flags = SplineFlags(key);
  out.U16(flags);
  const float parameters[] = {key.tension, key.continuity, key.bias, key.easeTo, key.easeFrom};
  // Bits 0 to 4 are tested in the array's order, so the set parameters follow the flags word in
  // that order. Key3ds::Vector(10, 1, 2, 3) with no spline parameters writes frame 10, a zero
  // flags word, then 1, 2 and 3: 18 bytes.
  for (int bit = 0; bit < 5; ++bit) {
    if ((flags & (1 << bit)) != 0) out.Float(parameters[bit]);
  }
  if (chunkId == MORPH_TRACK_TAG) {
    out.String(key.morphTarget);
  } else {
    for (float value : key.values) out.Float(value);
  }
}

}  // namespace

// ---- Sections ----

void WriteMaterial3ds(Chunk3dsWriter& out, const Material3ds& material) {
  out.Begin(MAT_ENTRY);
  if (!material.name.empty()) out.Chunk(MAT_NAME, [&] { out.String(material.name); });
  // Each colour sits in a container chunk with its own id, which wraps one COLOR_24 or COLOR_F
  // chunk chosen by floatColours.
  const std::pair<uint16_t, const Colour3ds*> colours[] = {
      {MAT_AMBIENT, &material.ambient}, {MAT_DIFFUSE, &material.diffuse}, {MAT_SPECULAR, &material.specular}};
  for (const auto& [id, colour] : colours) {
    out.Begin(id);
    WriteColour(out, *colour, material.floatColours);
    out.End();
  }
  // The percentages follow the same container pattern, in the order given.
  for (const auto& [id, percent] : material.percentages) {
    out.Begin(id);
    WritePercentage(out, percent);
    out.End();
  }
  WriteFlagChunk(out, MAT_TWO_SIDE, material.twoSided);
  WriteFlagChunk(out, MAT_ADDITIVE, material.additive);
  WriteFlagChunk(out, MAT_WIRE, material.wire);
  WriteFlagChunk(out, MAT_DECAL, material.decal);
  // Shading is always written, even when it has its default value.
  out.Chunk(MAT_SHADING, [&] { out.U16(material.shading); });
  WriteMap(out, MAT_TEXMAP, material.textureMap);
  WriteMap(out, MAT_BUMPMAP, material.bumpMap);
  WriteMap(out, MAT_REFLMAP, material.reflectionMap);
  out.End();
}

void WriteObject3ds(Chunk3dsWriter& out, const Object3ds& object) {
  out.Begin(NAMED_OBJECT);
  // The name is the chunk's data, ahead of the one sub-chunk for whichever alternative the object
  // holds.
  out.String(ObjectName(object));
  if (const auto* mesh = std::get_if<Mesh3ds>(&object)) WriteMesh(out, *mesh);
  if (const auto* camera = std::get_if<Camera3ds>(&object)) WriteCamera(out, *camera);
  if (const auto* light = std::get_if<Light3ds>(&object)) WriteLight(out, *light);
  out.End();
}

void WriteTrack3ds(Chunk3dsWriter& out, uint16_t chunkId, const Track3ds& track) {
  out.Begin(chunkId);
  out.U16(track.flags);
  // The header is the flags, eight zero bytes, the 16-bit key count and a zero word; each key's
  // layout then depends on chunkId.
  for (int i = 0; i < 8; ++i) out.U8(0);
  out.U16(static_cast<uint16_t>(track.keys.size()));
  out.U16(0);
  for (const Key3ds& key : track.keys) WriteKey(out, chunkId, key);
  out.End();
}

void WriteNode3ds(Chunk3dsWriter& out, const Node3ds& node) {
  out.Begin(node.tag);
  if (node.nodeId != -1) out.Chunk(NODE_ID, [&] { out.U16(static_cast<uint16_t>(node.nodeId)); });
  out.Chunk(NODE_HDR, [&] {
    out.String(node.name);
    out.U16(node.flags1);
    out.U16(node.flags2);
    // Written as a signed value, so a parent of -1 is stored as 0xFFFF.
    out.I16(node.parent);
  });
  if (!node.instanceName.empty()) out.Chunk(INSTANCE_NAME, [&] { out.String(node.instanceName); });
  if (node.hasPivot) out.Chunk(PIVOT, [&] { WritePoint(out, node.pivot); });
  for (const auto& [chunkId, track] : node.tracks) WriteTrack3ds(out, chunkId, track);
  out.End();
}

std::vector<uint8_t> WriteScene3ds(const Scene3dsFile& scene) {
  Chunk3dsWriter out;
  out.Begin(M3DMAGIC);
  out.Chunk(M3D_VERSION, [&] { out.U32(scene.version); });
  // Offset 28 follows from this nesting: the M3DMAGIC header (6 bytes), the M3D_VERSION chunk (6 +
  // 4), then the MDATA and MESH_VERSION headers (6 each) give 6 + 10 + 6 + 6 = 28.
  out.Begin(MDATA);
  out.Chunk(MESH_VERSION, [&] { out.U32(scene.meshVersion); });
  out.Chunk(MASTER_SCALE, [&] { out.Float(1.0f); });
  for (const Material3ds& material : scene.materials) WriteMaterial3ds(out, material);
  for (const Object3ds& object : scene.objects) WriteObject3ds(out, object);
  out.End();
  // Without keyframer data the file ends after MDATA, and the nodes are ignored.
  if (scene.hasKeyframer) {
    out.Begin(KFDATA);
    out.Chunk(KFSEG, [&] {
      out.U32(scene.frameStart);
      out.U32(scene.frameEnd);
    });
    for (const Node3ds& node : scene.nodes) WriteNode3ds(out, node);
    out.End();
  }
  out.End();
  // M3DMAGIC was closed last just above, so every length is final here.
  return out.bytes();
}
