// Drawing helpers shared by the 3D scene stages: mesh placement and triangles,
// the meshes' display lists, the drawn-mesh rule, the scene camera and the
// keyframer hierarchy walk.
#include "stages/scene_drawing.h"

#include <cmath>
#include <cstdio>

#include "gfx/view.h"
#include "platform/gl.h"
#include "scene3ds/scene_model.h"

namespace {

// Converts the radians from ToAxisAngle into the degrees that glRotatef takes.
constexpr double kRadiansToDegrees = 57.29577951308232;

// Texture coordinate and normal go out before glVertex3fv, because the vertex is emitted with
// whatever attributes are current at that call. The fv calls read three floats starting at .x.
void SendVertex(const SceneVertex& vertex) {
  glTexCoord2f(vertex.u, vertex.v);
  glNormal3fv(&vertex.normal.x);
  glVertex3fv(&vertex.position.x);
}

// Flags are compared for equality, not tested as bits, so a mesh with two of these flags set at
// once is not hidden here.
bool IsHiddenByFlags(int flags) {
  return flags == MESH_HIDDEN || flags == MESH_KEYFRAMER_HIDDEN || flags == MESH_DUMMY;
}

// How many more matrices the model-view stack can take.
int FreeMatrixStackRoom() {
  GLint depth = 0;
  GLint maxDepth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &maxDepth);
  return maxDepth - depth;
}

// drawMesh is a reference, so a walk is valid only while the DrawMeshHierarchy call that built it
// is running.
struct HierarchyWalk {
  float unit;
  const std::function<void(const SceneMesh&)>& drawMesh;

  // A node that is not an object, or has no object, leaves the matrix as it is, so its children
  // are drawn under its parent's transform.
  void DrawNode(const KeyNode& node) const {
    if (node.kind != NODE_OBJECT || node.object == nullptr) return;
    const auto& mesh = *static_cast<const SceneMesh*>(node.object);
    PlaceMesh(mesh, unit);
    if (HasDrawableGeometry(mesh)) drawMesh(mesh);
  }

  // Draws `first` and each of its next siblings, every one with its own subtree.
  void DrawSubtree(const KeyNode* first, int stackRoom) const {
    // Siblings pop before the next one pushes, so they share one level of room. Each level down
    // takes one. With room 3, a root, its child and its grandchild are drawn, and a
    // great-grandchild call gets 0 and returns.
    if (stackRoom <= 0) return;
    for (const KeyNode* node = first; node != nullptr; node = node->sibling) {
      glPushMatrix();
      DrawNode(*node);
      if (node->child != nullptr) DrawSubtree(node->child, stackRoom - 1);
      glPopMatrix();
    }
  }
};

}  // namespace

// Frames at or below the period, and NaN, pass through unchanged. For example, 250 with period 100
// gives 50, while 200 gives a remainder of 0, which becomes 100 so the result stays in (0,
// period].
float WrapFrame(float frame, float period) {
  if (!(frame > period)) return frame;
  // The remainder, as repeated subtraction would leave it, but without a loop
  // whose length grows with the frame.
  const float wrapped = std::fmod(frame, period);
  return wrapped > 0.0f ? wrapped : period;
}

void RotateLikeMesh(const SceneMesh& mesh) {
  Quat rotation = mesh.rotation;
  float angle = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  rotation.ToAxisAngle(&angle, &x, &y, &z);
  glRotatef(static_cast<float>(-angle * kRadiansToDegrees), x, y, -z);
}

void PlaceMesh(const SceneMesh& mesh, float unit) {
  glTranslatef(mesh.position.x * unit, mesh.position.y * unit, mesh.position.z * unit);
  RotateLikeMesh(mesh);
}

void SendMeshTriangles(const SceneMesh& mesh) {
  glBegin(GL_TRIANGLES);
  // With a null face array the loop never runs, and an empty glBegin/glEnd pair is sent.
  for (int f = 0; mesh.faces != nullptr && f < mesh.faceCount; ++f) {
    const SceneFace& face = mesh.faces[f];
    if (face.vertex[0] == nullptr || face.vertex[1] == nullptr || face.vertex[2] == nullptr) {
      continue;
    }
    for (const SceneVertex* vertex : face.vertex) SendVertex(*vertex);
  }
  glEnd();
}

SceneMesh* MeshWithVertices(const WorldNode& node) {
  if (node.kind != WORLD_MESH) return nullptr;
  // A WORLD_MESH node's record is taken to be a SceneMesh.
  auto* mesh = static_cast<SceneMesh*>(node.record);
  return mesh->vertices != nullptr ? mesh : nullptr;
}

void BuildMeshLists(SceneData* scene) {
  for (const WorldNode* node = scene->worldHead; node != nullptr; node = node->next) {
    SceneMesh* mesh = MeshWithVertices(*node);
    if (mesh == nullptr) continue;
    // The library no longer reads the id word after loading: it keeps the list's name.
    mesh->id = static_cast<int>(glGenLists(1));
    glNewList(static_cast<GLuint>(mesh->id), GL_COMPILE);
    SendMeshTriangles(*mesh);
    glEndList();
  }
}

void DeleteMeshLists(SceneData* scene) {
  for (const WorldNode* node = scene->worldHead; node != nullptr; node = node->next) {
    if (const SceneMesh* mesh = MeshWithVertices(*node)) {
      // The name comes from the id word that BuildMeshLists wrote, so this must run on the same
      // scene contents, before they are freed or reloaded.
      glDeleteLists(static_cast<GLuint>(mesh->id), 1);
    }
  }
}

bool HasDrawableGeometry(const SceneMesh& mesh) {
  // Only the first face's first vertex is checked here; later faces with a missing vertex are
  // skipped one by one in SendMeshTriangles.
  return !IsHiddenByFlags(mesh.flags) && mesh.vertices != nullptr && mesh.faces != nullptr &&
         mesh.faceCount > 0 && mesh.faces[0].vertex[0] != nullptr;
}

void LookThroughSceneCamera(Scene3DS& library, float unit, const char* sceneFile,
                            bool* warned) {
  WorldNode* found = nullptr;
  library.FindByName(kSceneCameraName, &found);
  if (found == nullptr || found->kind != WORLD_CAMERA) {
    if (!*warned) {
      std::fprintf(stderr, "%s has no camera \"%s\": the scene is drawn without it\n", sceneFile,
                   kSceneCameraName);
      *warned = true;
    }
    // The matrix is left untouched, so the scene is drawn in whatever view the caller set up.
    return;
  }
  const auto& camera = *static_cast<const SceneCamera*>(found->record);
  const Vec3 eye = camera.position * unit;
  const Vec3 target = camera.target * unit;
  // Up is fixed at +Y, since the scenes are Y-up.
  LookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, 0.0f, 1.0f, 0.0f);
}

void DrawMeshHierarchy(const SceneData& scene, float unit,
                       const std::function<void(const SceneMesh&)>& drawMesh) {
  const HierarchyWalk walk{unit, drawMesh};
  // The room is measured once, before any push, and each root's walk starts with that same amount.
  const int stackRoom = FreeMatrixStackRoom();
  for (const KeyNode* node = scene.nodeHead; node != nullptr; node = node->next) {
    // Only roots start a walk; every other node is reached through its parent's child and sibling
    // links.
    if (node->parent == nullptr) walk.DrawSubtree(node, stackRoom);
  }
}
