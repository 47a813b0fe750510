// 3dsinfo: prints what the scene library makes of a .3ds file, for whoever makes
// scenes and for bug reports: the frame range, the world records, the keyframer
// tree with its tracks and, given a frame, the pose there; with --bounds also
// each posed mesh's box, for holding the pose against another tool.
//
//   3dsinfo FILE.3ds [FRAME [--bounds]]
//
// The file is read through XF exactly as the program reads it, so it may lie
// inside an archive: "res.vnt\3d\makai.3ds" reads 3d\makai.3ds from res.vnt.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "io/xf.h"
#include "scene3ds/scene_model.h"

namespace {

// Turns a scene library result code into words for stderr; main prints the number too, so a code
// that falls to the default line can still be looked up.
const char* ResultText(int result) {
  switch (result) {
    case SCENE_OUT_OF_MEMORY: return "out of memory";
    case SCENE_CANNOT_OPEN: return "the file cannot be opened";
    case SCENE_READ_FAILED: return "the file is cut short or malformed";
    case SCENE_BAD_VERSION:
      return "refused by the version rule: the byte at offset 28 (the mesh data's version) is below 2";
    case SCENE_BAD_TYPE: return "refused by the name rule: the name must end in .3ds after its first '.'";
    case SCENE_FRAME_OUT_OF_RANGE: return "frame out of the scene's range";
    case SCENE_EMPTY_RANGE: return "the scene's frame range is empty";
    case SCENE_NO_SCENE: return "the scene lacks a world or keyframer part";
    case SCENE_UNKNOWN_NAME: return "the keyframer names a record that does not exist";
    default: return "unexpected result";
  }
}

const char* Text(const char* name) { return name != nullptr ? name : "(unnamed)"; }

// Adding 0 turns a negative zero (from the axis turn) into a plain 0.
void PrintVec(const char* label, const Vec3& v) {
  std::printf(" %s (%g, %g, %g)", label, v.x + 0.0f, v.y + 0.0f, v.z + 0.0f);
}

// "1 vertex", "2 vertices".
std::string Count(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// ---- World ----

void PrintMap(const char* label, const SceneMap& map) {
  // Maps without a file name print nothing, so a material with no maps is shown as its name and a
  // bare colon.
  if (map.fileName != nullptr) std::printf(" %s \"%s\"", label, map.fileName);
}

// The names of the materials a mesh's faces use, each once, in face order.
std::string MaterialNames(const SceneMesh& mesh) {
  // Duplicates are found by pointer, so two materials sharing a name are both listed; faces with
  // no material are skipped.
  std::vector<const SceneMaterial*> seen;
  std::string names;
  for (int i = 0; i < mesh.faceCount; ++i) {
    const SceneMaterial* material = mesh.faces[i].material;
    if (material == nullptr || std::find(seen.begin(), seen.end(), material) != seen.end()) continue;
    seen.push_back(material);
    if (!names.empty()) names += ", ";
    names += '"';
    names += Text(material->name);
    names += '"';
  }
  return names;
}

void PrintWorldRecord(const WorldNode& node) {
  std::printf("  #%-5d ", WorldRecordId(node.kind, node.record));
  switch (node.kind) {
    case WORLD_MESH: {
      // The node's kind decides which record type record points to; each case casts to that type
      // only.
      const auto& mesh = *static_cast<const SceneMesh*>(node.record);
      std::printf("mesh     \"%s\": %s, %s", Text(mesh.name), Count(mesh.vertexCount, "vertex", "vertices").c_str(),
                  Count(mesh.faceCount, "face", "faces").c_str());
      if ((mesh.flags & MESH_DUMMY) != 0) std::printf(", dummy");
      const std::string materials = MaterialNames(mesh);
      if (!materials.empty()) std::printf(", materials %s", materials.c_str());
      break;
    }
    case WORLD_MATERIAL: {
      const auto& material = *static_cast<const SceneMaterial*>(node.record);
      std::printf("material \"%s\":", Text(material.name));
      PrintMap("texture", material.textureMap);
      PrintMap("bump", material.bumpMap);
      PrintMap("reflection", material.reflectionMap);
      break;
    }
    case WORLD_CAMERA: {
      const auto& camera = *static_cast<const SceneCamera*>(node.record);
      std::printf("camera   \"%s\": field of view %g, roll %g", Text(camera.name), camera.fieldOfView, camera.roll);
      break;
    }
    case WORLD_LIGHT: {
      const auto& light = *static_cast<const SceneLight*>(node.record);
      // Any light kind other than LIGHT_SPOT is printed as omni.
      std::printf("light    \"%s\": %s", Text(light.name), light.lightKind == LIGHT_SPOT ? "spot" : "omni");
      break;
    }
    case WORLD_AMBIENT:
      std::printf("ambient  \"%s\"", Text(static_cast<const SceneAmbient*>(node.record)->name));
      break;
    default:
      // Kinds without a case are shown by their number, so new kinds still print a line.
      std::printf("kind %d", node.kind);
      break;
  }
  std::printf("\n");
}

// ---- Keyframer ----

const char* NodeKindName(int kind) {
  switch (kind) {
    case NODE_CAMERA: return "camera";
    case NODE_CAMERA_TARGET: return "camera target";
    case NODE_OMNI_LIGHT: return "omni light";
    case NODE_SPOT_LIGHT: return "spot light";
    case NODE_SPOT_TARGET: return "spot target";
    case NODE_OBJECT: return "object";
    case NODE_AMBIENT: return "ambient";
    default: return "node";
  }
}

// The name of each track slot a node kind uses (null for an unused slot).
const char* SlotName(int nodeKind, int slot) {
  // Aggregate initialisation leaves every unlisted entry null, so a slot past a kind's names gives
  // null; slot must be below kTrackSlots.
  static const char* const kCamera[kTrackSlots] = {"position", "field of view", "roll"};
  static const char* const kLight[kTrackSlots] = {"position", "colour"};
  static const char* const kSpot[kTrackSlots] = {"position", "colour", "roll"};
  static const char* const kObject[kTrackSlots] = {"position", "scale", "rotation", "morph", "hide"};
  static const char* const kPositionOnly[kTrackSlots] = {"position"};
  static const char* const kAmbient[kTrackSlots] = {"colour"};
  switch (nodeKind) {
    case NODE_CAMERA: return kCamera[slot];
    case NODE_OMNI_LIGHT: return kLight[slot];
    case NODE_SPOT_LIGHT: return kSpot[slot];
    case NODE_OBJECT: return kObject[slot];
    case NODE_AMBIENT: return kAmbient[slot];
    // Camera targets, spot targets and any unlisted kind use the position-only table.
    default: return kPositionOnly[slot];
  }
}

const char* ModeName(int mode) {
  switch (mode) {
    case TRACK_REPEAT: return "repeat";
    case TRACK_LOOP: return "loop";
    // Any mode other than repeat or loop is printed as single.
    default: return "single";
  }
}

const char* NodeName(const KeyNode& node) {
  // The world kind matching the node's kind tells RecordName how to read object; a node without an
  // object prints "(none)".
  return node.object != nullptr ? Text(RecordName(WorldKindOfNode(node.kind), node.object)) : "(none)";
}

void PrintNode(const KeyNode& node, int depth) {
  // The "%*s" with an empty string indents by depth × 2 spaces, so a grandchild starts four spaces
  // in.
  std::printf("  %*s%s %d \"%s\":", depth * 2, "", NodeKindName(node.kind), node.id, NodeName(node));
  bool any = false;
  // A node without a track table falls straight through the loop and prints " no tracks".
  for (int slot = 0; node.tracks != nullptr && slot < kTrackSlots; ++slot) {
    const KeyTrack* track = node.tracks->slot[slot];
    if (track == nullptr) continue;
    std::printf("%s %s (%s, %s)", any ? "," : "", SlotName(node.kind, slot), ModeName(track->mode),
                Count(track->keyCount, "key", "keys").c_str());
    any = true;
  }
  std::printf("%s\n", any ? "" : " no tracks");
}

// Parents precede their children and a node has one parent, so this ends.
void PrintSubtree(const KeyNode* node, int depth) {
  // Siblings are walked in the loop and only children recurse, so the stack grows with the tree's
  // depth, not with the number of siblings.
  for (; node != nullptr; node = node->sibling) {
    PrintNode(*node, depth);
    PrintSubtree(node->child, depth + 1);
  }
}

// ---- Pose ----

void PrintPose(const SceneData& scene) {
  // The values read here are the ones main sets through SetFrame and Update, so this runs only
  // after both succeed.
  std::printf("pose at frame %g:\n", scene.currentFrame);
  for (const WorldNode* node = scene.worldHead; node != nullptr; node = node->next) {
    if (node->kind == WORLD_MESH) {
      const auto& mesh = *static_cast<const SceneMesh*>(node->record);
      // The mesh is reached through a const reference, so a copy is handed to ToAxisAngle.
      Quat rotation = mesh.rotation;  // ToAxisAngle normalises what it is given
      float angle, x, y, z;
      rotation.ToAxisAngle(&angle, &x, &y, &z);
      std::printf("  mesh \"%s\":", Text(mesh.name));
      PrintVec("position", mesh.position);
      // The angle comes back in radians and is printed in degrees.
      std::printf(" rotation %g degrees about (%g, %g, %g)", angle * 180.0 / kPi, x, y, z);
      PrintVec("scale", mesh.scale);
      if ((mesh.flags & MESH_HIDDEN) != 0) std::printf(" hidden");
      std::printf("\n");
    } else if (node->kind == WORLD_CAMERA) {
      const auto& camera = *static_cast<const SceneCamera*>(node->record);
      std::printf("  camera \"%s\":", Text(camera.name));
      PrintVec("eye", camera.position);
      PrintVec("target", camera.target);
      std::printf(" field of view %g roll %g\n", camera.fieldOfView, camera.roll);
    } else if (node->kind == WORLD_LIGHT) {
      const auto& light = *static_cast<const SceneLight*>(node->record);
      std::printf("  light \"%s\":", Text(light.name));
      PrintVec("position", light.position);
      PrintVec("colour", light.colour);
      std::printf("\n");
    }
  }
}

// The library's axes back to the file's (Z up): (x, y, z) was the file's (x, -z, y).
Vec3 InFileAxes(const Vec3& p) { return {p.x, -p.z, p.y}; }

// Each posed mesh's box: its matrix applied to every vertex, in the file's axes,
// so it can be held against what other tools make of the same file.
void PrintBounds(const SceneData& scene) {
  // Only meshes named by an object node in the keyframer get a box; the rest of the world's meshes
  // are left out.
  std::set<const SceneMesh*> posed;
  for (const KeyNode* node = scene.nodeHead; node != nullptr; node = node->next) {
    if (node->kind == NODE_OBJECT) posed.insert(static_cast<const SceneMesh*>(node->object));
  }
  for (const WorldNode* node = scene.worldHead; node != nullptr; node = node->next) {
    const auto* mesh = static_cast<const SceneMesh*>(node->record);
    // The kind test comes first and short-circuits, so vertexCount is read only through a pointer
    // that really is a mesh; empty meshes are skipped because the box is seeded from vertex 0.
    if (node->kind != WORLD_MESH || mesh->vertexCount == 0 || posed.count(mesh) == 0) continue;
    Vec3 low = InFileAxes(Transform(mesh->matrix, mesh->vertices[0].position));
    Vec3 high = low;
    for (int i = 1; i < mesh->vertexCount; ++i) {
      const Vec3 p = InFileAxes(Transform(mesh->matrix, mesh->vertices[i].position));
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    // Adding 0 turns a negative zero into 0 here too, so boxes compare as text.
    std::printf("mesh \"%s\" bounds %g %g %g %g %g %g\n", Text(mesh->name), low.x + 0.0f, low.y + 0.0f, low.z + 0.0f,
                high.x + 0.0f, high.y + 0.0f, high.z + 0.0f);
  }
}

void PrintScene(const SceneData& scene) {
  std::printf("frames %g to %g\n", scene.frameStart, scene.frameEnd);
  std::printf("world:\n");
  for (const WorldNode* node = scene.worldHead; node != nullptr; node = node->next) PrintWorldRecord(*node);
  std::printf("keyframer:\n");
  for (const KeyNode* node = scene.nodeHead; node != nullptr; node = node->next) {
    // The node list is walked flat and only roots start a printout, because PrintSubtree reaches
    // every child from its parent; this prints each node once and in tree order.
    if (node->parent == nullptr) {
      PrintNode(*node, 0);
      PrintSubtree(node->child, 1);
    }
  }
}

struct XfName {
  std::string directory;  // the search directory
  std::string name;       // the name below it
};

// XF reads a name below a search directory: a disk path becomes its folder and
// file name; an archive path ("data.vnt\3d\scene.3ds") its archive and the rest.
XfName SplitForXf(const std::string& path) {
  // The first backslash wins, so "res.vnt\3d\makai.3ds" splits into "res.vnt" and "3d\makai.3ds".
  // Without one, the last '/' splits "scenes/a/b.3ds" into "scenes/a" and "b.3ds". A bare name is
  // read from ".", and a leading '/' gives the directory "/".
  size_t split = path.find('\\');
  if (split == std::string::npos) split = path.rfind('/');
  if (split == std::string::npos) return {".", path};
  return {split == 0 ? std::string("/") : std::string(path, 0, split), std::string(path, split + 1)};
}

// Returns the status it is given so each caller can end with one return.
int Usage(FILE* out, int status) {
  std::fprintf(out,
               "usage: 3dsinfo FILE.3ds [FRAME [--bounds]]\n"
               "Prints the frame range, world records and keyframer tree of a 3D Studio\n"
               "scene and, with FRAME, its pose there; --bounds adds one line per posed\n"
               "mesh with its box there in the file's own axes (Z up):\n"
               "mesh \"NAME\" bounds XMIN YMIN ZMIN XMAX YMAX ZMAX. FILE may lie inside an\n"
               "XDA archive: ARCHIVE.vnt\\folder\\scene.3ds.\n");
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // --help goes to stdout with status 0 only when it stands alone; any other wrong use goes to
  // stderr with status 2.
  if (argc == 2 && std::string(argv[1]) == "--help") return Usage(stdout, 0);
  if (argc < 2 || argc > 4) return Usage(stderr, 2);
  const bool bounds = argc == 4;
  // A fourth argument is allowed only when it is exactly --bounds.
  if (bounds && std::string(argv[3]) != "--bounds") return Usage(stderr, 2);
  float frame = 0;
  if (argc >= 3) {
    char* end = nullptr;
    frame = std::strtof(argv[2], &end);
    // The whole argument must parse as a number: "" and "12x" are both refused.
    if (end == argv[2] || *end != '\0') return Usage(stderr, 2);
  }
  const XfName file = SplitForXf(argv[1]);
  // The file's directory becomes the search path before loading, so Load is given only the name
  // below it.
  XF_SetSearchPath(file.directory.c_str());

  Scene3DS library(SCENE_HIERARCHY | SCENE_NORMALS);
  SceneData* scene = nullptr;
  int result = library.AllocScene(&scene);
  // Load runs only when allocation succeeded, and the first failing code is the one reported.
  if (result == SCENE_OK) result = library.Load(file.name.c_str(), scene);
  if (result != SCENE_OK) {
    std::fprintf(stderr, "3dsinfo: %s: %s (result %d)\n", argv[1], ResultText(result), result);
    // A failed load is not passed to FreeScene; only the SceneData object itself is deleted, and
    // that is a no-op when it is still null.
    delete scene;
    return 1;
  }
  std::printf("%s\n", argv[1]);
  // This notice is informational: the load has already succeeded and printing goes on.
  if (library.overlongChunk.found) {
    std::printf("chunk 0x%04X at offset %u is longer than its parent: read up to the parent's end\n",
                library.overlongChunk.id, library.overlongChunk.offset);
  }
  // The tree and records are printed before SetFrame, so they show the scene as loaded.
  PrintScene(*scene);
  if (argc >= 3) {
    // A failing SetFrame or Update prints to stderr but still frees the scene, and its code
    // carries through to exit status 1.
    result = library.SetFrame(frame);
    if (result == SCENE_OK) result = library.Update();
    if (result != SCENE_OK) {
      std::fprintf(stderr, "3dsinfo: frame %g: %s (result %d)\n", frame, ResultText(result), result);
    } else {
      PrintPose(*scene);
      if (bounds) PrintBounds(*scene);
    }
  }
  // FreeScene releases what the library attached to the scene before the SceneData object itself
  // is deleted.
  library.FreeScene(scene);
  delete scene;
  return result == SCENE_OK ? 0 : 1;
}
