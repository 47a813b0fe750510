// Scene queries and preparation: finding records by name, bounding boxes, smooth
// normals, and bringing a scene to a convenient size.
#include <cstring>

#include "scene3ds/allocation.h"
#include "scene3ds/scene_model.h"

namespace {

// Calls `visit` with every mesh of the scene's world list.
template <typename Visit>
void ForEachMesh(SceneData* scene, Visit visit) {
  for (WorldNode* node = scene->worldHead; node != nullptr; node = node->next) {
    if (node->kind == WORLD_MESH) visit(static_cast<SceneMesh*>(node->record));
  }
}

Vec3 Min(const Vec3& a, const Vec3& b) {
  return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}

Vec3 Max(const Vec3& a, const Vec3& b) {
  return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

Vec3 Multiply(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// `v` divided by its length when that is at least 1e-6; as it is otherwise.
Vec3 NormalizedOrAsIs(const Vec3& v) {
  const float length = Length(v);
  return length >= kMathEpsilon ? v * (1.0f / length) : v;
}

void ComputeFaceNormals(SceneMesh* mesh) {
  for (int i = 0; i < mesh->faceCount; ++i) {
    SceneFace& face = mesh->faces[i];
    const Vec3& a = face.vertex[0]->position;
    const Vec3& b = face.vertex[1]->position;
    const Vec3& c = face.vertex[2]->position;
    face.normal = NormalizedOrAsIs(Cross(a - b, b - c));
  }
}

// Each vertex gets the mean of the normals of the faces that use it, made unit
// length. One pass over the faces adds each face once to each distinct vertex it
// uses, in face order, which sums exactly as visiting every face for every vertex.
int ComputeVertexNormals(SceneMesh* mesh) {
  int* useCount = NewClearedArray<int>(mesh->vertexCount);
  if (useCount == nullptr) return SCENE_OUT_OF_MEMORY;
  for (int j = 0; j < mesh->vertexCount; ++j) mesh->vertices[j].normal = {0.0f, 0.0f, 0.0f};
  for (int i = 0; i < mesh->faceCount; ++i) {
    const SceneFace& face = mesh->faces[i];
    for (int corner = 0; corner < 3; ++corner) {
      const int index = face.index[corner];
      const bool seenInFace = (corner > 0 && index == face.index[0]) || (corner > 1 && index == face.index[1]);
      if (seenInFace) continue;
      mesh->vertices[index].normal = mesh->vertices[index].normal + face.normal;
      ++useCount[index];
    }
  }
  for (int j = 0; j < mesh->vertexCount; ++j) {
    Vec3& normal = mesh->vertices[j].normal;
    if (useCount[j] > 0) normal = normal * (1.0f / static_cast<float>(useCount[j]));
    normal = NormalizedOrAsIs(normal);
  }
  delete[] useCount;
  return SCENE_OK;
}

bool HasVertices(const SceneMesh* mesh) { return mesh->vertices != nullptr && mesh->vertexCount > 0; }

// 1 / extent, or 1 for an axis without extent, which has nothing to normalise.
float InverseExtent(float extent) { return extent > 0.0f ? 1.0f / extent : 1.0f; }

}  // namespace

int Scene3DS::FindByName(const char* name, WorldNode** out) {
  *out = nullptr;
  if (currentScene == nullptr || currentScene->worldHead == nullptr) return SCENE_NO_SCENE;
  for (WorldNode* node = currentScene->worldHead; node != nullptr; node = node->next) {
    const char* recordName = WorldRecordName(node);
    if (recordName != nullptr && std::strcmp(recordName, name) == 0) {
      *out = node;
      break;
    }
  }
  return SCENE_OK;
}

int Scene3DS::ComputeBounds() {
  if (currentScene == nullptr) return SCENE_NO_SCENE;
  ForEachMesh(currentScene, [](SceneMesh* mesh) {
    if (!HasVertices(mesh)) return;
    mesh->boundsMin = mesh->boundsMax = mesh->vertices[0].position;
    for (int j = 1; j < mesh->vertexCount; ++j) {
      mesh->boundsMin = Min(mesh->boundsMin, mesh->vertices[j].position);
      mesh->boundsMax = Max(mesh->boundsMax, mesh->vertices[j].position);
    }
  });
  return SCENE_OK;
}

int Scene3DS::ComputeNormals() {
  if (currentScene == nullptr) return SCENE_NO_SCENE;
  int result = SCENE_OK;
  ForEachMesh(currentScene, [&result](SceneMesh* mesh) {
    ComputeFaceNormals(mesh);
    if (result == SCENE_OK) result = ComputeVertexNormals(mesh);
  });
  return result;
}

int Scene3DS::ScaleScene(float factor, bool bakeScale) {
  if (currentScene == nullptr) return SCENE_NO_SCENE;
  ForEachMesh(currentScene, [factor, bakeScale](SceneMesh* mesh) {
    if (!HasVertices(mesh)) return;
    for (int j = 0; j < mesh->vertexCount; ++j) {
      Vec3& position = mesh->vertices[j].position;
      position = position * factor;
      if (bakeScale) position = Multiply(position, mesh->scale);
    }
    if (bakeScale) mesh->scale = {1.0f, 1.0f, 1.0f};
  });
  return ComputeBounds();
}

int Scene3DS::NormalizeExtent() {
  if (currentScene == nullptr) return SCENE_NO_SCENE;
  Vec3 low = {1e38f, 1e38f, 1e38f};
  Vec3 high = {-1e38f, -1e38f, -1e38f};
  bool anyVertex = false;
  ForEachMesh(currentScene, [&](SceneMesh* mesh) {
    for (int j = 0; j < mesh->vertexCount && mesh->vertices != nullptr; ++j) {
      low = Min(low, mesh->vertices[j].position);
      high = Max(high, mesh->vertices[j].position);
      anyVertex = true;
    }
  });
  if (!anyVertex) return SCENE_OK;
  const Vec3 scale = {InverseExtent(high.x - low.x), InverseExtent(high.y - low.y), InverseExtent(high.z - low.z)};
  ForEachMesh(currentScene, [&scale](SceneMesh* mesh) {
    for (int j = 0; j < mesh->vertexCount && mesh->vertices != nullptr; ++j) {
      mesh->vertices[j].position = Multiply(mesh->vertices[j].position, scale);
    }
  });
  return ComputeBounds();
}
