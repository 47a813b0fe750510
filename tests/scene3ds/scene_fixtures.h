// Scenes and tracks built in memory for the scene library's tests, and a fixture
// that owns one scene through a Scene3DS.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "scene3ds/allocation.h"
#include "scene3ds/keyframer.h"
#include "scene3ds/scene_model.h"

// One key's values as a test writes them, copied into a TrackKey by MakeTrack.
struct KeyValues {
  float frame = 0;
  std::array<float, 4> value{};
  float tension = 0, continuity = 0, bias = 0, easeTo = 0, easeFrom = 0;
  int intValue = 0;
};

// A track of `keys` in order (no spline setup).
inline KeyTrack* MakeTrack(const std::vector<KeyValues>& keys, int mode = TRACK_SINGLE) {
  auto* track = NewCleared<KeyTrack>();
  track->mode = mode;
  for (const KeyValues& values : keys) {
    auto* key = NewCleared<TrackKey>();
    key->frame = values.frame;
    for (int i = 0; i < 4; ++i) key->value[i] = values.value[i];
    key->tension = values.tension;
    key->continuity = values.continuity;
    key->bias = values.bias;
    key->easeTo = values.easeTo;
    key->easeFrom = values.easeFrom;
    key->intValue = values.intValue;
    AppendKey(track, key);
  }
  return track;
}

// A vector track through `points` at `frames`, set up as the reader does.
inline KeyTrack* MakeVectorTrack(const std::vector<float>& frames, const std::vector<Vec3>& points,
                                 int mode = TRACK_SINGLE) {
  std::vector<KeyValues> keys;
  for (size_t i = 0; i < frames.size(); ++i) keys.push_back({frames[i], {points[i].x, points[i].y, points[i].z, 0}});
  KeyTrack* track = MakeTrack(keys, mode);
  SetupSpline(track);
  return track;
}

// A rotation key: `angle` about `axis` relative to the previous key, as in a file.
struct RotationKey {
  float frame;
  float angle;
  Vec3 axis;
};

// Running angles and absolute orientations as the reader computes them, then the
// rotation setup.
inline KeyTrack* MakeRotationTrack(const std::vector<RotationKey>& rotations, int mode = TRACK_SINGLE) {
  std::vector<KeyValues> keys;
  float running = 0;
  for (const RotationKey& rotation : rotations) {
    running += rotation.angle;
    keys.push_back({rotation.frame, {running, rotation.axis.x, rotation.axis.y, rotation.axis.z}});
  }
  KeyTrack* track = MakeTrack(keys, mode);
  Quat previous = kIdentityQuat;
  size_t i = 0;
  for (TrackKey* key = track->firstKey; key != nullptr; key = key->next, ++i) {
    const RotationKey& rotation = rotations[i];
    key->rotation = QuatFromAxisAngle(rotation.angle, rotation.axis.x, rotation.axis.y, rotation.axis.z) * previous;
    previous = key->rotation;
  }
  SetupRotation(track);
  return track;
}

// One scene, current in `library`, freed at the end.
class SceneTest : public ::testing::Test {
 protected:
  explicit SceneTest(int flags = SCENE_HIERARCHY | SCENE_NORMALS) : library(flags) {}

  void SetUp() override {
    ASSERT_EQ(SCENE_OK, library.AllocScene(&scene));
    ASSERT_EQ(SCENE_OK, library.SetScene(scene));
  }

  void TearDown() override {
    library.FreeScene(scene);
    delete scene;
  }

  SceneMesh* AddMesh(const char* name, int id) {
    auto* mesh = NewCleared<SceneMesh>();
    mesh->name = name != nullptr ? CopyName(name) : nullptr;
    mesh->id = id;
    mesh->parentObjectId = -1;
    mesh->scale = {1, 1, 1};
    mesh->rotation = kIdentityQuat;
    EXPECT_EQ(SCENE_OK, library.AddWorldRecord(WORLD_MESH, mesh));
    return mesh;
  }

  // Gives `mesh` these vertices and faces (vertex pointers included).
  static void SetGeometry(SceneMesh* mesh, const std::vector<Vec3>& points,
                          const std::vector<std::array<int, 3>>& faces) {
    mesh->vertexCount = static_cast<int>(points.size());
    mesh->vertices = NewClearedArray<SceneVertex>(mesh->vertexCount);
    for (size_t i = 0; i < points.size(); ++i) mesh->vertices[i].position = points[i];
    mesh->faceCount = static_cast<int>(faces.size());
    mesh->faces = NewClearedArray<SceneFace>(mesh->faceCount);
    for (size_t i = 0; i < faces.size(); ++i) {
      for (int corner = 0; corner < 3; ++corner) {
        mesh->faces[i].index[corner] = faces[i][corner];
        mesh->faces[i].vertex[corner] = &mesh->vertices[faces[i][corner]];
      }
    }
  }

  SceneCamera* AddCamera(const char* name, int id) {
    auto* camera = NewCleared<SceneCamera>();
    camera->name = CopyName(name);
    camera->id = id;
    EXPECT_EQ(SCENE_OK, library.AddWorldRecord(WORLD_CAMERA, camera));
    return camera;
  }

  SceneLight* AddLight(const char* name, int id) {
    auto* light = NewCleared<SceneLight>();
    light->name = CopyName(name);
    light->id = id;
    light->lightKind = LIGHT_OMNI;
    EXPECT_EQ(SCENE_OK, library.AddWorldRecord(WORLD_LIGHT, light));
    return light;
  }

  SceneMaterial* AddMaterial(const char* name, int id) {
    auto* material = NewCleared<SceneMaterial>();
    material->name = CopyName(name);
    material->id = id;
    EXPECT_EQ(SCENE_OK, library.AddWorldRecord(WORLD_MATERIAL, material));
    return material;
  }

  KeyNode* AddNode(int kind, int id, int parentId, void* object) {
    EXPECT_EQ(SCENE_OK, library.AddNode(kind, id, parentId, NewCleared<TrackSet>(), object));
    return scene->nodeTail;
  }

  Scene3DS library;
  SceneData* scene = nullptr;
};
