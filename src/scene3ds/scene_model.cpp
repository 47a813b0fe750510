// Scene3DS's lifetime operations: allocating a scene, choosing the current one,
// linking world records and keyframer nodes, attaching tracks, and freeing it all.
#include "scene3ds/scene_model.h"

#include <cstring>

#include "scene3ds/allocation.h"
#include "scene3ds/keyframer.h"

// Copies the terminator too, so the copy is a complete C string of strlen + 1 bytes; `name` must
// not be null, and a failed allocation gives null.
char* CopyName(const char* name) {
  const size_t size = std::strlen(name) + 1;
  char* copy = NewClearedArray<char>(static_cast<int>(size));
  if (copy != nullptr) std::memcpy(copy, name, size);
  return copy;
}

namespace {

// Reads a record as `Record` with no check, so the caller's kind must match the record's real
// type.
template <typename Record>
const Record* As(const void* record) {
  return static_cast<const Record*>(record);
}

// Frees only the file name, because each map sits inside its material and goes with it.
void FreeMap(SceneMap* map) { delete[] map->fileName; }

// Frees a record by its world kind: its name, and for meshes also the vertex and face arrays. A
// kind outside the five is left untouched.
void FreeWorldRecord(int kind, void* record) {
  switch (kind) {
    case WORLD_CAMERA: {
      auto* camera = static_cast<SceneCamera*>(record);
      delete[] camera->name;
      delete camera;
      break;
    }
    case WORLD_LIGHT: {
      auto* light = static_cast<SceneLight*>(record);
      delete[] light->name;
      delete light;
      break;
    }
    case WORLD_MESH: {
      auto* mesh = static_cast<SceneMesh*>(record);
      delete[] mesh->name;
      delete[] mesh->vertices;
      delete[] mesh->faces;
      delete mesh;
      break;
    }
    case WORLD_MATERIAL: {
      auto* material = static_cast<SceneMaterial*>(record);
      delete[] material->name;
      FreeMap(&material->textureMap);
      FreeMap(&material->bumpMap);
      FreeMap(&material->reflectionMap);
      delete material;
      break;
    }
    case WORLD_AMBIENT: {
      auto* ambient = static_cast<SceneAmbient*>(record);
      delete[] ambient->name;
      delete ambient;
      break;
    }
    default:
      break;
  }
}

// The slot of a node of `nodeKind` that takes tracks of `trackKind`, or -1.
int SlotFor(int nodeKind, int trackKind) {
  // Slot indices are reused across node kinds. For example, a colour track on an ambient node gets
  // slot 0, the index SLOT_POSITION uses, which causes no clash because position on an ambient
  // node gives -1. A roll track on a spot light gets slot 2.
  switch (trackKind) {
    case TRACK_KIND_POSITION:
      return nodeKind == NODE_AMBIENT ? -1 : SLOT_POSITION;
    case TRACK_KIND_FOV:
      return nodeKind == NODE_CAMERA ? SLOT_CAMERA_FOV : -1;
    case TRACK_KIND_ROLL:
      if (nodeKind == NODE_CAMERA) return SLOT_CAMERA_ROLL;
      return nodeKind == NODE_SPOT_LIGHT ? SLOT_SPOT_ROLL : -1;
    case TRACK_KIND_COLOUR:
      if (nodeKind == NODE_OMNI_LIGHT || nodeKind == NODE_SPOT_LIGHT) return SLOT_LIGHT_COLOUR;
      return nodeKind == NODE_AMBIENT ? SLOT_AMBIENT_COLOUR : -1;
    case TRACK_KIND_SCALE:
      return nodeKind == NODE_OBJECT ? SLOT_OBJECT_SCALE : -1;
    case TRACK_KIND_ROTATION:
      return nodeKind == NODE_OBJECT ? SLOT_OBJECT_ROTATION : -1;
    case TRACK_KIND_MORPH:
      return nodeKind == NODE_OBJECT ? SLOT_OBJECT_MORPH : -1;
    case TRACK_KIND_HIDE:
      return nodeKind == NODE_OBJECT ? SLOT_OBJECT_HIDE : -1;
    default:
      return -1;
  }
}

// The last node before `node` in the list whose id is `id`, or null.
KeyNode* LastEarlierNodeWithId(KeyNode* node, int id) {
  // Starts at `prev` and walks toward the head, so the node itself and any later node can never
  // match.
  for (KeyNode* candidate = node->prev; candidate != nullptr; candidate = candidate->prev) {
    if (candidate->id == id) return candidate;
  }
  return nullptr;
}

}  // namespace

// An unknown kind gives null, the same as a record that has no name.
const char* RecordName(int kind, const void* record) {
  switch (kind) {
    case WORLD_CAMERA: return As<SceneCamera>(record)->name;
    case WORLD_LIGHT: return As<SceneLight>(record)->name;
    case WORLD_MESH: return As<SceneMesh>(record)->name;
    case WORLD_MATERIAL: return As<SceneMaterial>(record)->name;
    case WORLD_AMBIENT: return As<SceneAmbient>(record)->name;
    default: return nullptr;
  }
}

const char* WorldRecordName(const WorldNode* node) { return RecordName(node->kind, node->record); }

// An unknown kind gives -1.
int WorldRecordId(int kind, const void* record) {
  switch (kind) {
    case WORLD_CAMERA: return As<SceneCamera>(record)->id;
    case WORLD_LIGHT: return As<SceneLight>(record)->id;
    case WORLD_MESH: return As<SceneMesh>(record)->id;
    case WORLD_MATERIAL: return As<SceneMaterial>(record)->id;
    case WORLD_AMBIENT: return As<SceneAmbient>(record)->id;
    default: return -1;
  }
}

// Target nodes map to their owner's record kind: a camera target gives WORLD_CAMERA and a spot
// target gives WORLD_LIGHT. 0 matches no WorldKind.
int WorldKindOfNode(int nodeKind) {
  switch (nodeKind) {
    case NODE_CAMERA:
    case NODE_CAMERA_TARGET: return WORLD_CAMERA;
    case NODE_OMNI_LIGHT:
    case NODE_SPOT_LIGHT:
    case NODE_SPOT_TARGET: return WORLD_LIGHT;
    case NODE_OBJECT: return WORLD_MESH;
    case NODE_AMBIENT: return WORLD_AMBIENT;
    default: return 0;
  }
}

// No scene is current until SetScene, so the Add and Attach operations return SCENE_NO_SCENE until
// then.
Scene3DS::Scene3DS(int flags) : currentScene(nullptr), flags(flags) {}

int Scene3DS::AllocScene(SceneData** out) {
  *out = NewCleared<SceneData>();
  // `*out` is written even on failure, where it becomes null; `out` itself must not be null.
  return *out != nullptr ? SCENE_OK : SCENE_OUT_OF_MEMORY;
}

int Scene3DS::SetScene(SceneData* scene) {
  if (scene == nullptr) return SCENE_NULL_ARGUMENT;
  currentScene = scene;
  return SCENE_OK;
}

// The scene takes the record, and FreeWorldRecord later frees it by `kind`, so `kind` must
// describe the real record type.
int Scene3DS::AddWorldRecord(int kind, void* record) {
  if (currentScene == nullptr) return SCENE_NO_SCENE;
  WorldNode* node = NewCleared<WorldNode>();
  if (node == nullptr) return SCENE_OUT_OF_MEMORY;
  node->kind = kind;
  node->record = record;
  // Appends at the tail, which keeps the world list in the order of the calls.
  node->prev = currentScene->worldTail;
  if (currentScene->worldTail != nullptr) {
    currentScene->worldTail->next = node;
  } else {
    currentScene->worldHead = node;
  }
  currentScene->worldTail = node;
  return SCENE_OK;
}

// A node joins one parent only: the last earlier node with the parent id. A node
// naming itself, or a node further down the list, as parent stays a root, so the
// hierarchy can never hold a cycle or a child in two sibling chains.
int Scene3DS::AddNode(int kind, int id, int parentId, TrackSet* tracks, void* object) {
  if (currentScene == nullptr) return SCENE_NO_SCENE;
  KeyNode* node = NewCleared<KeyNode>();
  if (node == nullptr) return SCENE_OUT_OF_MEMORY;
  node->kind = kind;
  node->id = id;
  node->tracks = tracks;
  node->object = object;
  node->prev = currentScene->nodeTail;
  if (currentScene->nodeTail != nullptr) {
    currentScene->nodeTail->next = node;
  } else {
    currentScene->nodeHead = node;
  }
  currentScene->nodeTail = node;

  // The node is already in the list here, so a node without a parent, or whose parent is not
  // found, still stays in it as a root.
  if (parentId == -1) return SCENE_OK;
  KeyNode* parent = LastEarlierNodeWithId(node, parentId);
  if (parent != nullptr) {
    node->parent = parent;
    // Prepends to the parent's child chain, so children run newest first. For example, adding B
    // and then C under P gives P->child = C and C->sibling = B.
    node->sibling = parent->child;
    parent->child = node;
  }
  return SCENE_OK;
}

// The track always changes hands: it is stored, or freed when no slot takes it.
int Scene3DS::AttachTrack(int trackKind, int nodeId, KeyTrack* track) {
  // Every early return frees the track, so the caller never keeps it, whatever the result.
  if (currentScene == nullptr || currentScene->nodeHead == nullptr) {
    FreeTrack(track);
    return SCENE_NO_SCENE;
  }
  KeyNode* node = currentScene->nodeHead;
  while (node != nullptr && node->id != nodeId) node = node->next;
  if (node == nullptr) {
    FreeTrack(track);
    return SCENE_UNKNOWN_NAME;
  }
  const int slot = SlotFor(node->kind, trackKind);
  // A node with no track set drops the track in the same way as a kind it has no slot for.
  if (slot < 0 || node->tracks == nullptr) {
    FreeTrack(track);
    return SCENE_OK;
  }
  FreeTrack(node->tracks->slot[slot]);  // a second track of one kind replaces the first
  node->tracks->slot[slot] = track;
  return SCENE_OK;
}

// Frees both lists even when the world list is empty, so that nodes added without
// world records are not lost.
int Scene3DS::FreeScene(SceneData* scene) {
  // The results of the two frees are ignored, so this returns SCENE_OK even when both lists were
  // already empty.
  if (scene == nullptr) return SCENE_NULL_ARGUMENT;
  FreeWorld(scene);
  FreeNodes(scene);
  return SCENE_OK;
}

int Scene3DS::FreeWorld(SceneData* scene) {
  // An empty world list frees nothing and reports SCENE_NULL_ARGUMENT.
  if (scene == nullptr || scene->worldHead == nullptr) return SCENE_NULL_ARGUMENT;
  WorldNode* node = scene->worldHead;
  while (node != nullptr) {
    WorldNode* next = node->next;
    FreeWorldRecord(node->kind, node->record);
    delete node;
    node = next;
  }
  // Clearing both ends lets later AddWorldRecord calls start a new list in this scene.
  scene->worldHead = scene->worldTail = nullptr;
  return SCENE_OK;
}

int Scene3DS::FreeNodes(SceneData* scene) {
  if (scene == nullptr || scene->nodeHead == nullptr) return SCENE_NULL_ARGUMENT;
  KeyNode* node = scene->nodeHead;
  while (node != nullptr) {
    KeyNode* next = node->next;
    if (node->tracks != nullptr) {
      // Every one of the kTrackSlots slots goes to FreeTrack, including slots that this node kind
      // never fills.
      for (KeyTrack* track : node->tracks->slot) FreeTrack(track);
      delete node->tracks;
    }
    delete node;
    node = next;
  }
  // Clearing both ends lets AddNode build a new node list in this scene.
  scene->nodeHead = scene->nodeTail = nullptr;
  return SCENE_OK;
}
