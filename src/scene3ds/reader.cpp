// The 3D Studio file reader: Scene3DS::Load, LoadWorld and LoadMotion, the
// recursive chunk walker and the two chunk tables with their handlers.
//
// A file is read twice through XF. The world pass builds cameras, lights, meshes
// and materials from the mesh-editor chunks; the motion pass builds the keyframer
// nodes, their tracks and the frame range. Both walk the same chunk tree with a
// table of their own (linear search in table order; a container's sub-chunks are
// walked after its handler returns) and turn every coordinate from the file's
// Z-up axes to Y-up: (x, y, z) becomes (x, z, -y).
//
// The reader trusts nothing in the file: every read stays inside the chunk being
// handled, every chunk inside its parent, counts must fit the bytes and the arrays
// they index, and nesting is limited. Whatever cannot be right fails with 3.
//
// Memory: nothing is allocated for a count before the chunk is known to hold
// that many records at their smallest (a vertex 12 bytes, a face 8, a key at
// least its frame and flags), and every record made comes from at least a
// chunk header of the file. So a scene costs a small multiple of its file's
// length, whatever its counts claim.
#include "scene3ds/reader.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

#include "io/xf.h"
#include "scene3ds/allocation.h"
#include "scene3ds/chunk_ids.h"
#include "scene3ds/keyframer.h"
#include "scene3ds/scene_model.h"

using namespace chunk3ds;

namespace {

// Deeper than any file 3D Studio writes (about six levels), shallow enough that a
// hostile file cannot exhaust the stack.
constexpr int kMaxNesting = 64;
// Names hold 63 bytes; longer ones are cut and the rest skipped.
constexpr int kNameCapacity = 64;
// Offset of the world ids of records that the keyframer creates.
constexpr int kKeyframerIdOffset = 1024;
constexpr float kByteToUnit = 0.00392156862745098f;  // 1 / 255
constexpr float kPercent = 0.01f;

// The state of one pass over one file.
struct Reader {
  int handle = 0;
  Scene3DS* library = nullptr;
  uint32_t position = 0;  // file position, kept here so that bounds checks need no XF call
  uint32_t chunkEnd = 0;  // end of the chunk being handled: its handler reads no further
  char name[kNameCapacity] = {};  // the last name read
  int idCounter = 0;
  int currentKind = 0;  // world kind of the record later chunks of one object refer to
  void* currentRecord = nullptr;
  uint16_t containerId = 0;  // the chunk whose sub-chunks are being walked
  uint16_t lastChunkId = 0;  // the last chunk that had a handler and was completed

  SceneData* scene() const { return library->currentScene; }
  uint32_t Remaining() const { return chunkEnd - position; }
};

using Handler = int (*)(Reader&);

struct ChunkHandler {
  uint16_t id;
  bool container;
  Handler handler;  // null: the chunk has no data of its own
};

// ---- Reading values ----

bool ReadBytes(Reader& r, void* buffer, uint32_t count) {
  if (count == 0) return true;  // XF refuses empty reads
  if (count > r.Remaining() || !XF_Read(buffer, count, r.handle)) return false;
  r.position += count;
  return true;
}

bool SeekTo(Reader& r, uint32_t offset) {
  if (!XF_Seek(r.handle, offset)) return false;
  r.position = offset;
  return true;
}

uint16_t U16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t U32At(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Copied rather than bit_cast: the browser build's standard library predates it.
float FloatAt(const uint8_t* p) {
  const uint32_t bits = U32At(p);
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A file point in the library's Y-up axes.
Vec3 ConvertedAt(const uint8_t* p) { return {FloatAt(p), FloatAt(p + 8), -FloatAt(p + 4)}; }

bool ReadU16(Reader& r, uint16_t* value) {
  uint8_t bytes[2];
  if (!ReadBytes(r, bytes, 2)) return false;
  *value = U16At(bytes);
  return true;
}

bool ReadU32(Reader& r, uint32_t* value) {
  uint8_t bytes[4];
  if (!ReadBytes(r, bytes, 4)) return false;
  *value = U32At(bytes);
  return true;
}

bool ReadFloats(Reader& r, float* values, int count) {
  uint8_t bytes[4];
  for (int i = 0; i < count; ++i) {
    if (!ReadBytes(r, bytes, 4)) return false;
    values[i] = FloatAt(bytes);
  }
  return true;
}

bool ReadConverted(Reader& r, Vec3* point) {
  uint8_t bytes[12];
  if (!ReadBytes(r, bytes, 12)) return false;
  *point = ConvertedAt(bytes);
  return true;
}

// A block of `count` records of `stride` bytes: null (and *result 3 or 1) when the
// chunk cannot hold them or memory is short.
std::unique_ptr<uint8_t[]> ReadRecords(Reader& r, uint32_t count, uint32_t stride, int* result) {
  const uint64_t size = static_cast<uint64_t>(count) * stride;
  *result = SCENE_READ_FAILED;
  if (size > r.Remaining()) return nullptr;
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size == 0 ? 1 : size]);
  if (block == nullptr) {
    *result = SCENE_OUT_OF_MEMORY;
    return nullptr;
  }
  if (!ReadBytes(r, block.get(), static_cast<uint32_t>(size))) return nullptr;
  *result = SCENE_OK;
  return block;
}

// Reads a zero-terminated name into the name buffer.
int ReadName(Reader& r) {
  int length = 0;
  for (;;) {
    if (r.position >= r.chunkEnd) return SCENE_READ_FAILED;
    const int c = XF_GetChar(r.handle);
    if (c == -1) return SCENE_READ_FAILED;  // the end of the data, or a byte 0xFF
    ++r.position;
    if (c == 0) break;
    if (length < kNameCapacity - 1) r.name[length++] = static_cast<char>(c);
  }
  r.name[length] = '\0';
  return SCENE_OK;
}

// Replaces an owned name with a copy of the name buffer.
int ReplaceName(char** owned, const char* name) {
  char* copy = CopyName(name);
  if (copy == nullptr) return SCENE_OUT_OF_MEMORY;
  delete[] *owned;
  *owned = copy;
  return SCENE_OK;
}

// ---- Records ----

template <typename Record>
Record* Current(const Reader& r, int kind) {
  return r.currentKind == kind ? static_cast<Record*>(r.currentRecord) : nullptr;
}

void MakeCurrent(Reader& r, int kind, void* record) {
  r.currentKind = kind;
  r.currentRecord = record;
}

// Names a new world record from the name buffer, gives it the next world id, links
// it and makes it current. On failure the record is released.
template <typename Record>
int LinkNamedRecord(Reader& r, Record* record, int kind) {
  if (record == nullptr) return SCENE_OUT_OF_MEMORY;
  record->name = CopyName(r.name);
  if (record->name == nullptr || r.library->AddWorldRecord(kind, record) != SCENE_OK) {
    delete[] record->name;
    delete record;
    return SCENE_OUT_OF_MEMORY;
  }
  record->id = r.idCounter++;
  MakeCurrent(r, kind, record);
  return SCENE_OK;
}

// The first world record of `kind` named `name` (any kind when kind is 0).
WorldNode* FindRecord(const SceneData* scene, const char* name, int kind) {
  for (WorldNode* node = scene->worldHead; node != nullptr; node = node->next) {
    const char* recordName = WorldRecordName(node);
    if ((kind == 0 || node->kind == kind) && recordName != nullptr && std::strcmp(recordName, name) == 0) {
      return node;
    }
  }
  return nullptr;
}

// ---- World pass: values stored by their container ----

Vec3* ColourTarget(const Reader& r) {
  if (r.containerId == N_DIRECT_LIGHT) {
    auto* light = Current<SceneLight>(r, WORLD_LIGHT);
    return light != nullptr ? &light->colour : nullptr;
  }
  auto* material = Current<SceneMaterial>(r, WORLD_MATERIAL);
  if (material == nullptr) return nullptr;
  switch (r.containerId) {
    case MAT_AMBIENT: return &material->ambient;
    case MAT_DIFFUSE: return &material->diffuse;
    case MAT_SPECULAR: return &material->specular;
    default: return nullptr;
  }
}

float* PercentageTarget(const Reader& r) {
  auto* material = Current<SceneMaterial>(r, WORLD_MATERIAL);
  if (material == nullptr) return nullptr;
  switch (r.containerId) {
    case MAT_SHININESS: return &material->shininess;
    case MAT_SHIN2PCT: return &material->shininessStrength;
    case MAT_TRANSPARENCY: return &material->transparency;
    case MAT_XPFALL: return &material->transparencyFalloff;
    case MAT_REFBLUR: return &material->reflectionBlur;
    case MAT_SELF_ILPCT: return &material->selfIllumination;
    default: return nullptr;
  }
}

SceneMap* MapTarget(const Reader& r) {
  auto* material = Current<SceneMaterial>(r, WORLD_MATERIAL);
  if (material == nullptr) return nullptr;
  switch (r.containerId) {
    case MAT_TEXMAP: return &material->textureMap;
    case MAT_BUMPMAP: return &material->bumpMap;
    case MAT_REFLMAP: return &material->reflectionMap;
    default: return nullptr;
  }
}

int ReadColourFloat(Reader& r) {
  uint8_t bytes[12];
  if (!ReadBytes(r, bytes, 12)) return SCENE_READ_FAILED;
  if (Vec3* target = ColourTarget(r)) *target = {FloatAt(bytes), FloatAt(bytes + 4), FloatAt(bytes + 8)};
  return SCENE_OK;
}

int ReadColourBytes(Reader& r) {
  uint8_t bytes[3];
  if (!ReadBytes(r, bytes, 3)) return SCENE_READ_FAILED;
  if (Vec3* target = ColourTarget(r)) {
    *target = {bytes[0] * kByteToUnit, bytes[1] * kByteToUnit, bytes[2] * kByteToUnit};
  }
  return SCENE_OK;
}

int ReadPercentage(Reader& r) {
  uint16_t value;
  if (!ReadU16(r, &value)) return SCENE_READ_FAILED;
  if (float* target = PercentageTarget(r)) *target = value * kPercent;
  return SCENE_OK;
}

// ---- World pass: objects ----

int ReadObjectName(Reader& r) { return ReadName(r); }

int NewMesh(Reader& r) {
  auto* mesh = NewCleared<SceneMesh>();
  if (mesh != nullptr) mesh->parentObjectId = -1;
  return LinkNamedRecord(r, mesh, WORLD_MESH);
}

int ReadPoints(Reader& r) {
  auto* mesh = Current<SceneMesh>(r, WORLD_MESH);
  if (mesh == nullptr) return SCENE_OK;
  uint16_t count;
  if (!ReadU16(r, &count)) return SCENE_READ_FAILED;
  // Faces point into the vertex array: a second array must keep its size.
  if (mesh->vertices != nullptr && count != mesh->vertexCount) return SCENE_READ_FAILED;
  int result;
  auto block = ReadRecords(r, count, 12, &result);
  if (block == nullptr) return result;
  if (count == 0) return SCENE_OK;
  if (mesh->vertices == nullptr) {
    mesh->vertices = NewClearedArray<SceneVertex>(count);
    if (mesh->vertices == nullptr) return SCENE_OUT_OF_MEMORY;
    mesh->vertexCount = count;
  }
  for (int i = 0; i < count; ++i) mesh->vertices[i] = {ConvertedAt(&block[i * 12]), {}, 0.0f, 0.0f};
  return SCENE_OK;
}

int ReadFaces(Reader& r) {
  auto* mesh = Current<SceneMesh>(r, WORLD_MESH);
  if (mesh == nullptr) return SCENE_OK;
  uint16_t count;
  if (!ReadU16(r, &count)) return SCENE_READ_FAILED;
  int result;
  auto block = ReadRecords(r, count, 8, &result);
  if (block == nullptr) return result;
  SceneFace* faces = count > 0 ? NewClearedArray<SceneFace>(count) : nullptr;
  if (count > 0 && faces == nullptr) return SCENE_OUT_OF_MEMORY;
  for (int i = 0; i < count; ++i) {
    const uint8_t* record = &block[i * 8];
    SceneFace& face = faces[i];
    for (int corner = 0; corner < 3; ++corner) {
      face.index[corner] = U16At(record + corner * 2);
      // Also catches faces that come before their points: there is nothing to index.
      if (face.index[corner] >= mesh->vertexCount) {
        delete[] faces;
        return SCENE_READ_FAILED;
      }
      face.vertex[corner] = &mesh->vertices[face.index[corner]];
    }
    const uint16_t flags = U16At(record + 6);
    face.wrapFlags = ((flags & kFaceWrapU) != 0 ? 1 : 0) | ((flags & kFaceWrapV) != 0 ? 2 : 0);
  }
  delete[] mesh->faces;
  mesh->faces = faces;
  mesh->faceCount = count;
  return SCENE_OK;
}

// Only a material can be a face's material, even when another record of the scene
// shares its name.
int ReadMaterialGroup(Reader& r) {
  auto* mesh = Current<SceneMesh>(r, WORLD_MESH);
  if (mesh == nullptr) return SCENE_OK;
  const int nameResult = ReadName(r);
  if (nameResult != SCENE_OK) return nameResult;
  uint16_t count;
  if (!ReadU16(r, &count)) return SCENE_READ_FAILED;
  WorldNode* found = FindRecord(r.scene(), r.name, WORLD_MATERIAL);
  if (found == nullptr) return SCENE_UNKNOWN_NAME;
  auto* material = static_cast<SceneMaterial*>(found->record);
  int result;
  auto block = ReadRecords(r, count, 2, &result);
  if (block == nullptr) return result;
  for (int i = 0; i < count; ++i) {
    const int index = U16At(&block[i * 2]);
    if (index >= mesh->faceCount) return SCENE_READ_FAILED;
    mesh->faces[index].materialId = material->id;
    mesh->faces[index].material = material;
  }
  return SCENE_OK;
}

int ReadTexVerts(Reader& r) {
  auto* mesh = Current<SceneMesh>(r, WORLD_MESH);
  if (mesh == nullptr) return SCENE_OK;
  uint16_t count;
  if (!ReadU16(r, &count)) return SCENE_READ_FAILED;
  if (count > mesh->vertexCount) return SCENE_READ_FAILED;
  int result;
  auto block = ReadRecords(r, count, 8, &result);
  if (block == nullptr) return result;
  for (int i = 0; i < count; ++i) {
    mesh->vertices[i].u = FloatAt(&block[i * 8]);
    mesh->vertices[i].v = FloatAt(&block[i * 8 + 4]);
  }
  return SCENE_OK;
}

// The object's axes and origin in the file's axes, turned into the matrix that
// takes world points into the object's own frame.
Matrix34 ObjectFrameMatrix(const float axes[9]) {
  Matrix34 matrix = IdentityMatrix();
  for (int row = 0; row < 3; ++row) {
    const float a = axes[row * 3], b = axes[row * 3 + 1], c = axes[row * 3 + 2];
    matrix.m[row][0] = a;
    matrix.m[row][1] = c;
    matrix.m[row][2] = -b;
  }
  Matrix34 turned = matrix;
  for (int column = 0; column < 4; ++column) {
    turned.m[1][column] = matrix.m[2][column];
    turned.m[2][column] = -matrix.m[1][column];
  }
  InvertAxisRows(turned, &turned);  // a flat frame leaves the identity
  return turned;
}

int ReadMeshMatrix(Reader& r) {
  auto* mesh = Current<SceneMesh>(r, WORLD_MESH);
  if (mesh == nullptr) return SCENE_OK;
  uint8_t bytes[48];
  if (!ReadBytes(r, bytes, 48)) return SCENE_READ_FAILED;
  float axes[9];
  for (int i = 0; i < 9; ++i) axes[i] = FloatAt(bytes + i * 4);
  const Matrix34 matrix = ObjectFrameMatrix(axes);
  // The inverse of a mirrored frame mirrors too (a flat one gives the identity).
  mesh->frameHandedness = Determinant(matrix) < 0.0 ? -1 : 1;
  const Vec3 origin = ConvertedAt(bytes + 36);
  for (int i = 0; i < mesh->vertexCount; ++i) {
    mesh->vertices[i].position = Transform(matrix, mesh->vertices[i].position - origin);
  }
  return SCENE_OK;
}

int NewLight(Reader& r) {
  Vec3 position;
  if (!ReadConverted(r, &position)) return SCENE_READ_FAILED;
  auto* light = NewCleared<SceneLight>();
  if (light != nullptr) {
    light->position = position;
    light->lightKind = LIGHT_OMNI;
  }
  return LinkNamedRecord(r, light, WORLD_LIGHT);
}

int ReadSpotlight(Reader& r) {
  auto* light = Current<SceneLight>(r, WORLD_LIGHT);
  if (light == nullptr) return SCENE_OK;
  uint8_t bytes[20];
  if (!ReadBytes(r, bytes, 20)) return SCENE_READ_FAILED;
  light->target = ConvertedAt(bytes);
  light->hotspot = FloatAt(bytes + 12);
  light->falloff = FloatAt(bytes + 16);
  light->lightKind = LIGHT_SPOT;
  light->roll = 0.0f;
  return SCENE_OK;
}

int NewCamera(Reader& r) {
  uint8_t bytes[32];
  if (!ReadBytes(r, bytes, 32)) return SCENE_READ_FAILED;
  auto* camera = NewCleared<SceneCamera>();
  if (camera != nullptr) {
    camera->position = ConvertedAt(bytes);
    camera->target = ConvertedAt(bytes + 12);
    camera->roll = FloatAt(bytes + 24);
    camera->fieldOfView = LensToFov(FloatAt(bytes + 28));
  }
  return LinkNamedRecord(r, camera, WORLD_CAMERA);
}

// ---- World pass: materials ----

int NewMaterial(Reader& r) {
  auto* material = NewCleared<SceneMaterial>();
  if (material == nullptr || r.library->AddWorldRecord(WORLD_MATERIAL, material) != SCENE_OK) {
    delete material;
    return SCENE_OUT_OF_MEMORY;
  }
  material->id = r.idCounter++;
  MakeCurrent(r, WORLD_MATERIAL, material);
  return SCENE_OK;
}

int ReadMaterialName(Reader& r) {
  const int result = ReadName(r);
  if (result != SCENE_OK) return result;
  auto* material = Current<SceneMaterial>(r, WORLD_MATERIAL);
  return material != nullptr ? ReplaceName(&material->name, r.name) : SCENE_OK;
}

int ReadMapName(Reader& r) {
  const int result = ReadName(r);
  if (result != SCENE_OK) return result;
  SceneMap* map = MapTarget(r);
  return map != nullptr ? ReplaceName(&map->fileName, r.name) : SCENE_OK;
}

int ReadMapTiling(Reader& r) {
  uint16_t value;
  if (!ReadU16(r, &value)) return SCENE_READ_FAILED;
  if (SceneMap* map = MapTarget(r)) map->tiling = value;
  return SCENE_OK;
}

template <float SceneMap::*Field>
int ReadMapFloat(Reader& r) {
  float value;
  if (!ReadFloats(r, &value, 1)) return SCENE_READ_FAILED;
  if (SceneMap* map = MapTarget(r)) map->*Field = value;
  return SCENE_OK;
}

template <int Flag>
int SetMaterialFlag(Reader& r) {
  if (auto* material = Current<SceneMaterial>(r, WORLD_MATERIAL)) material->flags |= Flag;
  return SCENE_OK;
}

int ReadShading(Reader& r) {
  uint16_t value;
  if (!ReadU16(r, &value)) return SCENE_READ_FAILED;
  if (auto* material = Current<SceneMaterial>(r, WORLD_MATERIAL)) material->shading = value;
  return SCENE_OK;
}

const ChunkHandler kWorldTable[] = {
    {COLOR_F, false, ReadColourFloat},
    {COLOR_24, false, ReadColourBytes},
    {INT_PERCENTAGE, false, ReadPercentage},
    {UNNAMED_C23D, true, nullptr},
    {UNNAMED_3DAA, true, nullptr},
    {M3DMAGIC, true, nullptr},
    {MDATA, true, nullptr},
    {SOLID_BGND, true, nullptr},
    {AMBIENT_LIGHT, true, nullptr},
    {NAMED_OBJECT, true, ReadObjectName},
    {N_TRI_OBJECT, true, NewMesh},
    {POINT_ARRAY, false, ReadPoints},
    {POINT_FLAG_ARRAY, false, nullptr},
    {FACE_ARRAY, true, ReadFaces},
    {MESH_COLOR, false, nullptr},
    {MSH_MAT_GROUP, false, ReadMaterialGroup},
    {TEX_VERTS, false, ReadTexVerts},
    {MESH_TEXTURE_INFO, false, nullptr},
    {SMOOTH_GROUP, false, nullptr},
    {MESH_MATRIX, false, ReadMeshMatrix},
    {N_DIRECT_LIGHT, true, NewLight},
    {DL_SPOTLIGHT, false, ReadSpotlight},
    {N_CAMERA, false, NewCamera},
    {UNNAMED_4F00, true, nullptr},
    {VIEWPORT_LAYOUT, false, nullptr},
    {MAT_ENTRY, true, NewMaterial},
    {MAT_NAME, false, ReadMaterialName},
    {MAT_AMBIENT, true, nullptr},
    {MAT_DIFFUSE, true, nullptr},
    {MAT_SPECULAR, true, nullptr},
    {MAT_TEXMAP, true, nullptr},
    {MAT_BUMPMAP, true, nullptr},
    {MAT_REFLMAP, true, nullptr},
    {MAT_MAPNAME, false, ReadMapName},
    {MAT_MAP_TILING, false, ReadMapTiling},
    {MAT_MAP_USCALE, false, ReadMapFloat<&SceneMap::uScale>},
    {MAT_MAP_VSCALE, false, ReadMapFloat<&SceneMap::vScale>},
    {MAT_MAP_UOFFSET, false, ReadMapFloat<&SceneMap::uOffset>},
    {MAT_MAP_VOFFSET, false, ReadMapFloat<&SceneMap::vOffset>},
    {MAT_MAP_ANG, false, ReadMapFloat<&SceneMap::rotation>},
    {MAT_SHININESS, true, nullptr},
    {MAT_SHIN2PCT, true, nullptr},
    {MAT_TRANSPARENCY, true, nullptr},
    {MAT_XPFALL, true, nullptr},
    {MAT_REFBLUR, true, nullptr},
    {MAT_SELF_ILPCT, true, nullptr},
    {MAT_TWO_SIDE, false, SetMaterialFlag<MATERIAL_TWO_SIDED>},
    {MAT_ADDITIVE, false, SetMaterialFlag<MATERIAL_ADDITIVE>},
    {MAT_WIRE, false, SetMaterialFlag<MATERIAL_WIRE>},
    {MAT_DECAL, false, SetMaterialFlag<MATERIAL_DECAL>},
    {MAT_SHADING, false, ReadShading},
};

// ---- Motion pass: nodes ----

int ReadSegment(Reader& r) {
  uint32_t start, end;
  if (!ReadU32(r, &start) || !ReadU32(r, &end)) return SCENE_READ_FAILED;
  r.scene()->frameStart = static_cast<float>(start);
  r.scene()->frameEnd = static_cast<float>(end);
  return SCENE_OK;
}

int ReadNodeId(Reader& r) {
  uint16_t id;
  if (!ReadU16(r, &id)) return SCENE_READ_FAILED;
  r.idCounter = id;
  return SCENE_OK;
}

// The node kind a node tag holds (0 for any other container).
int NodeKindOfTag(uint16_t tag) {
  switch (tag) {
    case AMBIENT_NODE_TAG: return NODE_AMBIENT;
    case OBJECT_NODE_TAG: return NODE_OBJECT;
    case CAMERA_NODE_TAG: return NODE_CAMERA;
    case TARGET_NODE_TAG: return NODE_CAMERA_TARGET;
    case LIGHT_NODE_TAG: return NODE_OMNI_LIGHT;
    case L_TARGET_NODE_TAG: return NODE_SPOT_TARGET;
    case SPOTLIGHT_NODE_TAG: return NODE_SPOT_LIGHT;
    default: return 0;
  }
}

int NewAmbient(Reader& r, WorldNode** out) {
  auto* ambient = NewCleared<SceneAmbient>();
  if (ambient == nullptr) return SCENE_OUT_OF_MEMORY;
  ambient->name = CopyName(r.name);
  ambient->id = r.idCounter + kKeyframerIdOffset;
  if (ambient->name == nullptr || r.library->AddWorldRecord(WORLD_AMBIENT, ambient) != SCENE_OK) {
    delete[] ambient->name;
    delete ambient;
    return SCENE_OUT_OF_MEMORY;
  }
  *out = r.scene()->worldTail;
  return SCENE_OK;
}

// A dummy has no geometry; its name comes from the INSTANCE_NAME that follows.
int NewDummy(Reader& r, WorldNode** out) {
  auto* dummy = NewCleared<SceneMesh>();
  if (dummy == nullptr) return SCENE_OUT_OF_MEMORY;
  dummy->flags = MESH_DUMMY;
  dummy->id = r.idCounter + kKeyframerIdOffset;
  dummy->parentObjectId = -1;
  if (r.library->AddWorldRecord(WORLD_MESH, dummy) != SCENE_OK) {
    delete dummy;
    return SCENE_OUT_OF_MEMORY;
  }
  *out = r.scene()->worldTail;
  return SCENE_OK;
}

// The world record a node header names: a new ambient light or dummy for the
// special names, else the first record of the kind the node animates.
int FindNodeRecord(Reader& r, int nodeKind, WorldNode** out) {
  int result = SCENE_OK;
  if (std::strcmp(r.name, kAmbientNodeName) == 0) {
    result = NewAmbient(r, out);
  } else if (std::strcmp(r.name, kDummyNodeName) == 0) {
    result = NewDummy(r, out);
  } else {
    *out = FindRecord(r.scene(), r.name, WorldKindOfNode(nodeKind));
  }
  if (result != SCENE_OK) return result;
  if (*out == nullptr) return SCENE_UNKNOWN_NAME;
  // A node must animate a record of its own kind, or its fields would be misread.
  if (nodeKind != 0 && (*out)->kind != WorldKindOfNode(nodeKind)) return SCENE_UNKNOWN_NAME;
  return SCENE_OK;
}

// The world id of the object of the last node with `parentNodeId`, or -1.
int ParentObjectId(const SceneData* scene, int parentNodeId) {
  if (parentNodeId == -1) return -1;
  for (const KeyNode* node = scene->nodeTail; node != nullptr; node = node->prev) {
    if (node->id == parentNodeId) return WorldRecordId(WorldKindOfNode(node->kind), node->object);
  }
  return -1;
}

void SetParentObjectId(int nodeKind, void* record, int parentObjectId) {
  switch (nodeKind) {
    case NODE_OBJECT: static_cast<SceneMesh*>(record)->parentObjectId = parentObjectId; break;
    case NODE_CAMERA: static_cast<SceneCamera*>(record)->parentObjectId = parentObjectId; break;
    case NODE_CAMERA_TARGET: static_cast<SceneCamera*>(record)->targetParentObjectId = parentObjectId; break;
    case NODE_OMNI_LIGHT:
    case NODE_SPOT_LIGHT: static_cast<SceneLight*>(record)->parentObjectId = parentObjectId; break;
    case NODE_SPOT_TARGET: static_cast<SceneLight*>(record)->targetParentObjectId = parentObjectId; break;
    default: break;
  }
}

int ReadNodeHeader(Reader& r) {
  if (r.lastChunkId != NODE_ID) ++r.idCounter;
  const int nodeId = r.idCounter;
  int result = ReadName(r);
  if (result != SCENE_OK) return result;
  const int nodeKind = NodeKindOfTag(r.containerId);
  WorldNode* found = nullptr;
  result = FindNodeRecord(r, nodeKind, &found);
  if (result != SCENE_OK) return result;

  uint8_t bytes[6];
  if (!ReadBytes(r, bytes, 6)) return SCENE_READ_FAILED;
  const uint16_t flags = U16At(bytes);
  const int parentNodeId = static_cast<int16_t>(U16At(bytes + 4));
  if (nodeKind == 0) return SCENE_OK;  // a header outside a node tag adds no node

  void* record = found->record;
  SetParentObjectId(nodeKind, record, ParentObjectId(r.scene(), parentNodeId));
  auto* tracks = NewCleared<TrackSet>();
  if (tracks == nullptr) return SCENE_OUT_OF_MEMORY;
  result = r.library->AddNode(nodeKind, nodeId, parentNodeId, tracks, record);
  if (result != SCENE_OK) {
    delete tracks;
    return result;
  }
  if (nodeKind == NODE_OBJECT) {
    auto* mesh = static_cast<SceneMesh*>(record);
    if ((flags & kNodeHiddenFlag) != 0) mesh->flags |= MESH_KEYFRAMER_HIDDEN;
    MakeCurrent(r, WORLD_MESH, mesh);
  }
  return SCENE_OK;
}

int ReadInstanceName(Reader& r) {
  const int result = ReadName(r);
  if (result != SCENE_OK) return result;
  auto* mesh = Current<SceneMesh>(r, WORLD_MESH);
  return mesh != nullptr ? ReplaceName(&mesh->name, r.name) : SCENE_OK;
}

int ReadPivot(Reader& r) {
  Vec3 pivot;
  if (!ReadConverted(r, &pivot)) return SCENE_READ_FAILED;
  auto* mesh = Current<SceneMesh>(r, WORLD_MESH);
  if (mesh == nullptr) return SCENE_OK;
  mesh->pivot = pivot;
  for (int i = 0; i < mesh->vertexCount; ++i) mesh->vertices[i].position = mesh->vertices[i].position - pivot;
  return SCENE_OK;
}

// ---- Motion pass: tracks ----

int ReadKeyHeader(Reader& r, TrackKey* key) {
  uint32_t frame;
  uint16_t splineFlags;
  if (!ReadU32(r, &frame) || !ReadU16(r, &splineFlags)) return SCENE_READ_FAILED;
  key->frame = static_cast<float>(frame & 0xFFFF);
  float* parameters[5] = {&key->tension, &key->continuity, &key->bias, &key->easeTo, &key->easeFrom};
  for (int bit = 0; bit < 16; ++bit) {
    if ((splineFlags & (1u << bit)) == 0) continue;
    float value;
    if (!ReadFloats(r, &value, 1)) return SCENE_READ_FAILED;
    if (bit < 5) *parameters[bit] = value;
  }
  return SCENE_OK;
}

// A rotation key stores its axis as (x, z, y), the running angle of all keys so
// far, and its orientation relative to the previous key's.
int ReadRotationKey(Reader& r, TrackKey* key, const TrackKey* previous) {
  float values[4];
  if (!ReadFloats(r, values, 4)) return SCENE_READ_FAILED;
  const float angle = values[0];
  const Vec3 axis = UnitKeyAxis({values[1], values[3], values[2]});
  key->value[0] = angle + (previous != nullptr ? previous->value[0] : 0.0f);
  key->value[1] = axis.x;
  key->value[2] = axis.y;
  key->value[3] = axis.z;
  const Quat previousRotation = previous != nullptr ? previous->rotation : kIdentityQuat;
  key->rotation = QuatFromAxisAngle(angle, axis.x, axis.y, axis.z) * previousRotation;
  return SCENE_OK;
}

int ReadMorphKey(Reader& r, TrackKey* key) {
  const int result = ReadName(r);
  if (result != SCENE_OK) return result;
  WorldNode* target = FindRecord(r.scene(), r.name, 0);
  if (target == nullptr) return SCENE_UNKNOWN_NAME;
  key->intValue = WorldRecordId(target->kind, target->record);
  return SCENE_OK;
}

int ReadKeyValue(Reader& r, int trackKind, TrackKey* key, const KeyTrack* track) {
  switch (trackKind) {
    case TRACK_KIND_POSITION: {
      Vec3 position;
      if (!ReadConverted(r, &position)) return SCENE_READ_FAILED;
      key->value[0] = position.x;
      key->value[1] = position.y;
      key->value[2] = position.z;
      return SCENE_OK;
    }
    case TRACK_KIND_SCALE: {
      float scale[3];
      if (!ReadFloats(r, scale, 3)) return SCENE_READ_FAILED;
      key->value[0] = scale[0];
      key->value[1] = scale[2];
      key->value[2] = scale[1];
      return SCENE_OK;
    }
    case TRACK_KIND_COLOUR:
      return ReadFloats(r, key->value, 3) ? SCENE_OK : SCENE_READ_FAILED;
    case TRACK_KIND_FOV:
    case TRACK_KIND_ROLL:
      return ReadFloats(r, key->value, 1) ? SCENE_OK : SCENE_READ_FAILED;
    case TRACK_KIND_ROTATION:
      return ReadRotationKey(r, key, track->lastKey);
    case TRACK_KIND_MORPH:
      return ReadMorphKey(r, key);
    default:
      return SCENE_OK;
  }
}

// Hide keys are bare frame numbers; the hidden state flips at each, starting hidden.
int ReadHideKey(Reader& r, TrackKey* key, const KeyTrack* track) {
  uint32_t frame;
  if (!ReadU32(r, &frame)) return SCENE_READ_FAILED;
  key->frame = static_cast<float>(frame & 0xFFFF);
  key->intValue = track->keyCount % 2 == 0 ? 1 : 0;
  return SCENE_OK;
}

// The fewest bytes one key of a track of `trackKind` takes in the file.
uint32_t SmallestKeyBytes(int trackKind) {
  constexpr uint32_t kFrameBytes = 4;
  constexpr uint32_t kKeyHeaderBytes = kFrameBytes + 2;  // frame, spline flags
  switch (trackKind) {
    case TRACK_KIND_HIDE: return kFrameBytes;
    case TRACK_KIND_FOV:
    case TRACK_KIND_ROLL: return kKeyHeaderBytes + 4;
    case TRACK_KIND_ROTATION: return kKeyHeaderBytes + 16;
    case TRACK_KIND_MORPH: return kKeyHeaderBytes + 1;  // an empty name's terminator
    default: return kKeyHeaderBytes + 12;
  }
}

int ReadKeys(Reader& r, int trackKind, KeyTrack* track) {
  uint8_t header[14];
  if (!ReadBytes(r, header, 14)) return SCENE_READ_FAILED;
  const uint16_t flags = U16At(header);
  const int keyCount = U16At(header + 10);
  if (uint64_t{SmallestKeyBytes(trackKind)} * static_cast<uint64_t>(keyCount) > r.Remaining()) {
    return SCENE_READ_FAILED;
  }
  if ((flags & kTrackLoop) == kTrackLoop) {
    track->mode = TRACK_LOOP;
  } else if ((flags & kTrackRepeat) != 0) {
    track->mode = TRACK_REPEAT;
  }
  for (int i = 0; i < keyCount; ++i) {
    auto* key = NewCleared<TrackKey>();
    if (key == nullptr) return SCENE_OUT_OF_MEMORY;
    int result;
    if (trackKind == TRACK_KIND_HIDE) {
      result = ReadHideKey(r, key, track);
    } else {
      result = ReadKeyHeader(r, key);
      if (result == SCENE_OK) result = ReadKeyValue(r, trackKind, key, track);
    }
    if (result != SCENE_OK) {
      delete key;
      return result;
    }
    AppendKey(track, key);
  }
  return SCENE_OK;
}

int ReadTrack(Reader& r, int trackKind) {
  auto* track = NewCleared<KeyTrack>();
  if (track == nullptr) return SCENE_OUT_OF_MEMORY;
  const int result = ReadKeys(r, trackKind, track);
  if (result != SCENE_OK) {
    FreeTrack(track);
    return result;
  }
  if (trackKind == TRACK_KIND_ROTATION) {
    SetupRotation(track);
  } else if (trackKind != TRACK_KIND_MORPH && trackKind != TRACK_KIND_HIDE) {
    SetupSpline(track);
  }
  return r.library->AttachTrack(trackKind, r.idCounter, track);
}

template <int TrackKindValue>
int ReadTrackOf(Reader& r) {
  return ReadTrack(r, TrackKindValue);
}

const ChunkHandler kMotionTable[] = {
    {M3DMAGIC, true, nullptr},
    {KFDATA, true, nullptr},
    {AMBIENT_NODE_TAG, true, nullptr},
    {OBJECT_NODE_TAG, true, nullptr},
    {KFSEG, false, ReadSegment},
    {NODE_HDR, false, ReadNodeHeader},
    {INSTANCE_NAME, false, ReadInstanceName},
    {PIVOT, false, ReadPivot},
    {POS_TRACK_TAG, false, ReadTrackOf<TRACK_KIND_POSITION>},
    {COL_TRACK_TAG, false, ReadTrackOf<TRACK_KIND_COLOUR>},
    {ROT_TRACK_TAG, false, ReadTrackOf<TRACK_KIND_ROTATION>},
    {SCL_TRACK_TAG, false, ReadTrackOf<TRACK_KIND_SCALE>},
    {MORPH_TRACK_TAG, false, ReadTrackOf<TRACK_KIND_MORPH>},
    {HIDE_TRACK_TAG, false, ReadTrackOf<TRACK_KIND_HIDE>},
    {NODE_ID, false, ReadNodeId},
    {CAMERA_NODE_TAG, true, nullptr},
    {TARGET_NODE_TAG, true, nullptr},
    {LIGHT_NODE_TAG, true, nullptr},
    {L_TARGET_NODE_TAG, true, nullptr},
    {SPOTLIGHT_NODE_TAG, true, nullptr},
    {FOV_TRACK_TAG, false, ReadTrackOf<TRACK_KIND_FOV>},
    {ROLL_TRACK_TAG, false, ReadTrackOf<TRACK_KIND_ROLL>},
};

// ---- Walking the chunk tree ----

struct ChunkTable {
  const ChunkHandler* entries;
  int count;
};

const ChunkHandler* FindHandler(const ChunkTable& table, uint16_t id) {
  for (int i = 0; i < table.count; ++i) {
    if (table.entries[i].id == id) return &table.entries[i];
  }
  return nullptr;
}

void NoteOverlongChunk(Reader& r, uint16_t id, uint32_t offset) {
  Scene3DS::ChunkOverrun& note = r.library->overlongChunk;
  if (!note.found) note = {true, id, offset};
}

// Walks the chunks from the current position to `end`, the end of the container
// `containerId` (0 at the top level).
int WalkChunks(Reader& r, const ChunkTable& table, uint32_t end, uint16_t containerId, int depth) {
  if (depth > kMaxNesting) return SCENE_READ_FAILED;
  while (r.position < end) {
    const uint32_t start = r.position;
    r.chunkEnd = end;
    uint16_t id;
    uint32_t length;
    if (!ReadU16(r, &id) || !ReadU32(r, &length)) return SCENE_READ_FAILED;
    if (length < kHeaderSize) return SCENE_READ_FAILED;
    // A chunk claiming more than its parent holds ends with its parent: what is
    // there is read, and the parent's walk then ends.
    if (length > end - start) {
      NoteOverlongChunk(r, id, start);
      length = end - start;
    }
    const uint32_t chunkEnd = start + length;
    if (const ChunkHandler* entry = FindHandler(table, id)) {
      r.containerId = containerId;
      r.chunkEnd = chunkEnd;
      if (entry->handler != nullptr) {
        const int result = entry->handler(r);
        if (result != SCENE_OK) return result;
      }
      if (entry->container) {
        const int result = WalkChunks(r, table, chunkEnd, id, depth + 1);
        if (result != SCENE_OK) return result;
      }
      r.lastChunkId = id;
    }
    if (!SeekTo(r, chunkEnd)) return SCENE_READ_FAILED;
  }
  return SCENE_OK;
}

// Checks the version byte, then walks the whole file with `table`.
int ReadFile(int handle, Scene3DS* library, const ChunkTable& table, int firstId) {
  Reader r;
  r.handle = handle;
  r.library = library;
  r.idCounter = firstId;
  if (!XF_SeekEnd(handle, 0)) return SCENE_READ_FAILED;
  const uint32_t size = XF_Tell(handle);
  uint8_t version;
  if (!XF_Seek(handle, kVersionOffset) || !XF_Read(&version, 1, handle)) return SCENE_READ_FAILED;
  if (version < 2) return SCENE_BAD_VERSION;
  if (!SeekTo(r, 0)) return SCENE_READ_FAILED;
  return WalkChunks(r, table, size, 0, 0);
}

int ReadWorldFile(int handle, Scene3DS* library) {
  return ReadFile(handle, library, {kWorldTable, static_cast<int>(std::size(kWorldTable))}, 0);
}

int ReadMotionFile(int handle, Scene3DS* library) {
  return ReadFile(handle, library, {kMotionTable, static_cast<int>(std::size(kMotionTable))}, -1);
}

// ---- File formats ----

struct SceneFormat {
  const char* extension;
  int (*readWorld)(int handle, Scene3DS* library);
  int (*readMotion)(int handle, Scene3DS* library);
};

const SceneFormat kFormats[] = {{"3DS", ReadWorldFile, ReadMotionFile}};

bool EqualIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  }
  return *a == *b;
}

// The format named by everything after the path's first '.', or null.
const SceneFormat* FormatOf(const char* path) {
  const char* dot = std::strchr(path, '.');
  if (dot == nullptr) return nullptr;
  for (const SceneFormat& format : kFormats) {
    if (EqualIgnoringCase(dot + 1, format.extension)) return &format;
  }
  return nullptr;
}

struct LensFov {
  float lens;
  float fov;
};

const LensFov kLensTable[] = {{15, 115},  {20, 94.28571f}, {24, 84},  {28, 76.36364f}, {35, 63},
                              {50, 46},   {85, 28},        {135, 18}, {200, 12}};

}  // namespace

float LensToFov(float lens) {
  for (const LensFov& entry : kLensTable) {
    if (entry.lens == lens) return entry.fov;
  }
  return 15.0f / lens * 160.0f;
}

// ---- Loading ----

int Scene3DS::Load(const char* path, SceneData* scene) {
  int result = LoadWorld(path, scene);
  if (result != SCENE_OK) return result;
  result = LoadMotion(path, scene);
  // A scene without its motion is no scene: leave nothing behind.
  if (result != SCENE_OK) FreeWorld(scene);
  return result;
}

int Scene3DS::LoadWorld(const char* path, SceneData* scene) {
  if (path == nullptr || scene == nullptr) return SCENE_NULL_ARGUMENT;
  SceneData* remembered = currentScene;
  const SceneFormat* format = FormatOf(path);
  if (format == nullptr) return SCENE_BAD_TYPE;
  *scene = SceneData{};
  overlongChunk = {};
  const int handle = XF_Open(path);
  if (handle == 0) return SCENE_CANNOT_OPEN;
  SetScene(scene);
  int result = format->readWorld(handle, this);
  XF_Close(handle);
  if (result == SCENE_OK) {
    ComputeBounds();
    if ((flags & SCENE_NORMALS) != 0) result = ComputeNormals();
  }
  SetScene(remembered);
  if (result != SCENE_OK) FreeWorld(scene);
  return result;
}

int Scene3DS::LoadMotion(const char* path, SceneData* scene) {
  if (path == nullptr || scene == nullptr) return SCENE_NULL_ARGUMENT;
  if (scene->worldHead == nullptr) return SCENE_NO_SCENE;
  SceneData* remembered = currentScene;
  const SceneFormat* format = FormatOf(path);
  if (format == nullptr) return SCENE_BAD_TYPE;
  const int handle = XF_Open(path);
  if (handle == 0) return SCENE_CANNOT_OPEN;
  SetScene(scene);
  const int result = format->readMotion(handle, this);
  XF_Close(handle);
  if (result != SCENE_OK) {
    SetScene(remembered);
    FreeNodes(scene);
    return result;
  }
  SetFrame(0.0f);
  Update();
  SetScene(remembered);
  return SCENE_OK;
}
