// One 3D Studio scene in memory, and Scene3DS, the handle through which it is
// loaded, animated and queried.
//
// A SceneData owns two doubly linked lists: the world list (cameras, lights,
// meshes, materials and the ambient light, in file order) and the keyframer node
// list (one KeyNode per animated thing, each with its track set). Records are plain
// structures, each allocated by itself and cleared when created; names and arrays
// belong to the scene and live until FreeScene. Coordinates are stored already
// turned from the file's Z-up axes to Y-up: a file point (x, y, z) is (x, z, -y).
//
// Every operation returns a result code (SceneResult). Operations without a scene
// argument work on the Scene3DS's current scene.
//
// Typical use (one Scene3DS per scene):
//   Scene3DS library(SCENE_HIERARCHY | SCENE_NORMALS);
//   SceneData* scene = nullptr;
//   library.AllocScene(&scene);
//   if (library.Load("3d\\makai.3ds", scene) == SCENE_OK) {
//     library.SetFrame(frame); library.Update();       // every frame
//     WorldNode* camera; library.FindByName("Camera01", &camera);
//   }
//   library.FreeScene(scene); delete scene;
#pragma once

#include <cstdint>

#include "scene3ds/math3d.h"

enum SceneResult {
  SCENE_OK = 0,
  SCENE_OUT_OF_MEMORY = 1,
  SCENE_CANNOT_OPEN = 2,
  SCENE_READ_FAILED = 3,        // the file ends inside a chunk or a value, or holds what cannot be right
  SCENE_BAD_VERSION = 4,
  SCENE_BAD_TYPE = 5,           // the extension is not "3DS"
  SCENE_FRAME_OUT_OF_RANGE = 6, // or a negative frame given to a track
  SCENE_EMPTY_RANGE = 8,        // frame start equals frame end
  SCENE_NO_SCENE = 9,           // no current scene, or it lacks the list the operation needs
  SCENE_NULL_ARGUMENT = 10,     // no scene, no track, no keys
  SCENE_SINGLE_KEY = 12,        // nothing to set up for a track of one key
  SCENE_FLAT_FRAME = 13,        // an object frame with a zero axis or its axes in one plane
  SCENE_UNKNOWN_NAME = 256,     // a name or node id the keyframer refers to does not exist
};

// Option flags of a Scene3DS.
enum SceneOption {
  SCENE_HIERARCHY = 1,  // Update composes children with their parents
  SCENE_NORMALS = 2,    // LoadWorld computes face and vertex normals
  SCENE_SLERP = 8,      // rotations by eased slerp instead of the rotation spline
};

// Kinds of world records (WorldNode::kind).
enum WorldKind {
  WORLD_CAMERA = 1,
  WORLD_LIGHT = 2,
  WORLD_MESH = 4,
  WORLD_MATERIAL = 8,
  WORLD_AMBIENT = 16,
};

// Kinds of keyframer nodes (KeyNode::kind).
enum NodeKind {
  NODE_CAMERA = 1,
  NODE_CAMERA_TARGET = 2,
  NODE_OMNI_LIGHT = 4,
  NODE_SPOT_LIGHT = 8,
  NODE_SPOT_TARGET = 16,
  NODE_OBJECT = 32,
  NODE_AMBIENT = 64,
};

// Track kinds, as the reader numbers them and AttachTrack takes them.
enum TrackKind {
  TRACK_KIND_POSITION = 1,
  TRACK_KIND_ROTATION = 2,
  TRACK_KIND_SCALE = 3,
  TRACK_KIND_FOV = 4,
  TRACK_KIND_ROLL = 5,
  TRACK_KIND_COLOUR = 6,
  TRACK_KIND_MORPH = 7,
  TRACK_KIND_HIDE = 8,
};

// How a track treats frames past its last key (KeyTrack::mode).
enum TrackMode {
  TRACK_SINGLE = 0,
  TRACK_REPEAT = 1,
  TRACK_LOOP = 2,
};

// SceneMesh::flags bits. Stages treat a mesh whose flags equal exactly 1, 2 or 4
// as not drawn.
enum MeshFlag {
  MESH_HIDDEN = 1,           // by the hide track at the current frame
  MESH_KEYFRAMER_HIDDEN = 2, // by the node header
  MESH_DUMMY = 4,            // a keyframer dummy: no geometry
  MESH_MORPHED = 8,          // a morph track was evaluated at the current frame
};

// SceneLight::lightKind.
enum LightKind {
  LIGHT_OMNI = 1,
  LIGHT_SPOT = 2,
};

// SceneMaterial::flags bits.
enum MaterialFlag {
  MATERIAL_TWO_SIDED = 1,
  MATERIAL_DECAL = 2,
  MATERIAL_WIRE = 4,
  MATERIAL_ADDITIVE = 8,
};

struct SceneVertex {
  Vec3 position;
  Vec3 normal;
  float u, v;  // 0 unless the file gives texture coordinates
};

struct SceneMaterial;

struct SceneFace {
  int index[3];              // into the mesh's vertex array
  int wrapFlags;             // bit 0: the file's face flag 0x8; bit 1: 0x10
  int materialId;            // world id of the material, 0 without
  SceneVertex* vertex[3];    // into the mesh's own vertex array
  SceneMaterial* material;   // null without material
  Vec3 normal;               // unit length, or zero for a degenerate face
};

struct SceneMesh {
  char* name;            // null for a dummy without an instance name
  int id;                // world id; applications may reuse it after loading
  int parentObjectId;    // world id of the parent node's object, -1 for none
  int vertexCount;
  int faceCount;
  int flags;             // MeshFlag bits
  SceneVertex* vertices;
  SceneFace* faces;
  Vec3 pivot;            // already subtracted from every vertex
  Vec3 position;         // from the position track
  Vec3 scale;            // from the scale track
  Vec3 boundsMin, boundsMax;
  Quat rotation;         // from the rotation track
  int morphFrom, morphTo;  // world ids of the morph targets around the current frame
  float morphBlend;
  // Object to world: scale, then rotation, then position; with SCENE_HIERARCHY
  // composed with the parents'. Applied to the vertices it puts them where the file
  // stored them (the stages' glRotatef placement turns the same way).
  Matrix34 matrix;
  // Of the object frame the file stored: 1 right-handed, -1 mirrored (its axes
  // left-handed), 0 when it stored none.
  int frameHandedness;
};

struct SceneCamera {
  char* name;
  int id;
  int parentObjectId;
  int targetParentObjectId;
  Vec3 position;
  Vec3 target;
  float fieldOfView;  // degrees
  float roll;         // degrees
  // Inputs of the projection factors; nothing in the show sets them, so they stay 0.
  float projectionWidth, projectionHeight, projectionAspect;
  float projectionScaleX, projectionScaleY;
  Matrix34 viewMatrix;  // world to camera, from Update
};

struct SceneLight {
  char* name;
  int id;
  int parentObjectId;
  int targetParentObjectId;
  int lightKind;  // LightKind
  Vec3 position;
  Vec3 target;    // spot lights only
  float roll, hotspot, falloff;  // degrees
  Vec3 colour;    // red, green, blue in 0..1
};

struct SceneMap {
  char* fileName;  // null when absent
  int tiling;
  float uScale, vScale, uOffset, vOffset, rotation;
};

struct SceneMaterial {
  char* name;  // null when the file names none
  int id;
  int shading;
  int flags;   // MaterialFlag bits
  Vec3 ambient, diffuse, specular;
  float shininess, shininessStrength, transparency, transparencyFalloff, reflectionBlur,
      selfIllumination;  // percentages / 100
  SceneMap textureMap, bumpMap, reflectionMap;
};

struct SceneAmbient {
  char* name;  // "$AMBIENT$"
  int id;
  Vec3 colour;
};

struct TrackKey {
  float frame;
  float tension, bias, continuity, easeTo, easeFrom;
  // Float track: value[0]; vector track: value[0..2]; rotation track: the running
  // angle in radians, then the axis x, y, z.
  float value[4];
  // Hide track: 1 hidden, 0 shown; morph track: world id of the target mesh.
  int intValue;
  float incoming[4];  // Hermite tangent at the end of the segment that ends here
  float outgoing[4];  // Hermite tangent at the start of the segment that starts here
  Quat controlA, controlB;  // rotation spline controls
  Quat rotation;            // absolute orientation at this key
  TrackKey* next;
  TrackKey* prev;
};

struct KeyTrack {
  int mode;      // TrackMode
  int keyCount;
  float period;  // frame of the last key appended; repeat and loop wrap by it
  TrackKey* firstKey;
  // The last key appended while loading; during playback the key the previous
  // lookup found, where the next one starts.
  TrackKey* lastKey;
};

// Slots of a node's track set, by node kind; slots a kind doesn't use stay null.
enum TrackSlot {
  SLOT_POSITION = 0,        // every kind but the ambient light
  SLOT_CAMERA_FOV = 1,
  SLOT_CAMERA_ROLL = 2,
  SLOT_LIGHT_COLOUR = 1,
  SLOT_SPOT_ROLL = 2,
  SLOT_AMBIENT_COLOUR = 0,
  SLOT_OBJECT_SCALE = 1,
  SLOT_OBJECT_ROTATION = 2,
  SLOT_OBJECT_MORPH = 3,
  SLOT_OBJECT_HIDE = 4,
};
constexpr int kTrackSlots = 5;

struct TrackSet {
  KeyTrack* slot[kTrackSlots];
};

struct KeyNode {
  int kind;  // NodeKind
  int id;
  TrackSet* tracks;
  void* object;     // the world record it animates
  KeyNode* parent;  // null for a root
  KeyNode* child;   // first child
  KeyNode* sibling; // next child of the same parent
  KeyNode* next;
  KeyNode* prev;
};

struct WorldNode {
  int kind;      // WorldKind
  void* record;  // SceneCamera, SceneLight, SceneMesh, SceneMaterial or SceneAmbient
  WorldNode* next;
  WorldNode* prev;
};

struct SceneData {
  float frameStart;
  float frameEnd;
  float currentFrame;
  WorldNode* worldHead;
  WorldNode* worldTail;
  KeyNode* nodeHead;
  KeyNode* nodeTail;
};

// The name of a record of world kind `kind` (null when it has none).
const char* RecordName(int kind, const void* record);
// The name of a world node's record (null when it has none).
const char* WorldRecordName(const WorldNode* node);
// The world id of a record of world kind `kind`.
int WorldRecordId(int kind, const void* record);
// The world kind of the record that nodes of `nodeKind` animate (0 for none).
int WorldKindOfNode(int nodeKind);

class Scene3DS {
 public:
  explicit Scene3DS(int flags);
  // Frees nothing: scenes belong to the caller, who frees them with FreeScene.
  ~Scene3DS() = default;

  SceneData* currentScene;  // the scene the operations work on
  int flags;                // SceneOption bits
  // The first chunk of the last load that claimed more bytes than its parent
  // holds (exporters have written such trailing chunks): it was read up to the
  // parent's end and the load went on.
  struct ChunkOverrun {
    bool found = false;
    uint16_t id = 0;
    uint32_t offset = 0;  // of its header in the file
  } overlongChunk;

  // Lifetime (scene_model.cpp).
  // Allocates a cleared SceneData into *out; it does not become current.
  int AllocScene(SceneData** out);
  // Null gives 10 and keeps the current scene.
  int SetScene(SceneData* scene);
  int AddWorldRecord(int kind, void* record);
  // Appends a node; with a parent id other than -1 it becomes the first child of
  // every node already in the list (itself included) with that id.
  int AddNode(int kind, int id, int parentId, TrackSet* tracks, void* object);
  // Puts `track` into the slot of the first node with `nodeId` that takes its kind;
  // a kind without a slot there is dropped (and freed) with result 0.
  int AttachTrack(int trackKind, int nodeId, KeyTrack* track);
  // FreeWorld, then FreeNodes when the world list was not empty. The SceneData
  // record itself stays with the caller.
  int FreeScene(SceneData* scene);
  int FreeWorld(SceneData* scene);
  int FreeNodes(SceneData* scene);

  // Loading (reader.cpp): the world pass, then the motion pass, which ends by
  // posing the scene at frame 0.
  int Load(const char* path, SceneData* scene);
  int LoadWorld(const char* path, SceneData* scene);
  int LoadMotion(const char* path, SceneData* scene);

  // Animation (keyframer.cpp): SetFrame only chooses the frame, Update evaluates
  // every track there and rebuilds mesh and camera matrices.
  int SetFrame(float frame);
  int Update();

  // Queries and preparation (queries.cpp).
  // *out = the first record of the world list named exactly `name`, or null (0 either way).
  int FindByName(const char* name, WorldNode** out);
  int ComputeBounds();
  int ComputeNormals();
  // Multiplies every vertex by `factor` and, with `bakeScale`, by its mesh's scale,
  // which then becomes (1, 1, 1).
  int ScaleScene(float factor, bool bakeScale);
  // Scales each axis of the scene-wide vertex box to unit length (no translation).
  int NormalizeExtent();
};
