// .3ds files for the reader's tests: a fixture that writes bytes into a scratch
// folder on the XF search path and loads them, and a small scene that uses every
// kind of record and track.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "io/xf.h"
#include "scene3ds/scene_model.h"
#include "support/test_files.h"
#include "writers/scene3ds_writer.h"

// Materials "Wood" (all three maps, two-sided, percentages) and "Metal" (float
// colours, wire, additive, decal); meshes "Box01" (4 points, 2 faces with wrap
// flags, texture coordinates, a face of each material) and "Lid"; "Camera01";
// lights "Omni01" and spot "Spot01". World ids follow that order from 0. The
// keyframer runs from frame 0 to 100 with nodes (ids): Box01 (0), the camera (1)
// and its target (2), Omni01 (3), the ambient light (4), a dummy "Group" (5), and
// Lid (6) under Group, with a pivot and a hide track keyed at 0, 10 and 20.
inline Scene3dsFile SampleScene() {
  using namespace chunk3ds;
  Scene3dsFile file;
  Material3ds wood{.name = "Wood", .diffuse = {1, 0.5f, 0}};
  wood.percentages = {{MAT_SHININESS, 40}, {MAT_TRANSPARENCY, 25}};
  wood.twoSided = true;
  wood.textureMap.fileName = "wood1.jpg";
  wood.textureMap.uScale = 2;
  wood.bumpMap.fileName = "bump.jpg";
  wood.reflectionMap.fileName = "sky.jpg";
  Material3ds metal{.name = "Metal", .specular = {0.25f, 0.5f, 1}, .floatColours = true};
  metal.wire = true;
  metal.additive = true;
  metal.decal = true;
  metal.shading = 2;
  file.materials = {wood, metal};

  Mesh3ds box{.name = "Box01"};
  box.points = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 0, 3}};
  box.faces = {{0, 1, 2, 0x8 | 0x7}, {0, 2, 3, 0x10}};
  box.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  box.materialGroups = {{"Wood", {0}}, {"Metal", {1}}};
  Mesh3ds lid{.name = "Lid"};
  lid.points = {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}};
  lid.faces = {{0, 1, 2}};
  file.objects = {box, lid, Camera3ds{.name = "Camera01", .position = {0, -10, 0}, .target = {0, 0, 0}, .bank = 5},
                  Light3ds{.name = "Omni01", .position = {1, 2, 3}, .colour = {1, 0.5f, 0.25f}},
                  Light3ds{.name = "Spot01", .position = {0, 0, 10}, .spot = true, .target = {0, 0, 0},
                           .hotspot = 20, .falloff = 40}};

  file.frameStart = 0;
  file.frameEnd = 100;
  Node3ds boxNode{.nodeId = 0, .name = "Box01"};
  boxNode.tracks = {{POS_TRACK_TAG, {.keys = {Key3ds::Vector(0, 1, 2, 3), Key3ds::Vector(50, 11, 2, 3)}}},
                    {ROT_TRACK_TAG, {.keys = {Key3ds::Rotation(0, 0, 0, 0, 1)}}},
                    {SCL_TRACK_TAG, {.keys = {Key3ds::Vector(0, 1, 2, 3)}}}};
  Node3ds camera{.tag = CAMERA_NODE_TAG, .nodeId = 1, .name = "Camera01"};
  camera.tracks = {{POS_TRACK_TAG, {.keys = {Key3ds::Vector(0, 0, -10, 0)}}},
                   {FOV_TRACK_TAG, {.keys = {Key3ds::Float(0, 60)}}},
                   {ROLL_TRACK_TAG, {.keys = {Key3ds::Float(0, 5)}}}};
  Node3ds target{.tag = TARGET_NODE_TAG, .nodeId = 2, .name = "Camera01"};
  target.tracks = {{POS_TRACK_TAG, {.keys = {Key3ds::Vector(0, 0, 0, 0)}}}};
  Node3ds omni{.tag = LIGHT_NODE_TAG, .nodeId = 3, .name = "Omni01"};
  omni.tracks = {{POS_TRACK_TAG, {.keys = {Key3ds::Vector(0, 1, 2, 3)}}},
                 {COL_TRACK_TAG, {.keys = {Key3ds::Vector(0, 1, 0.5f, 0.25f)}}}};
  Node3ds ambient{.tag = AMBIENT_NODE_TAG, .nodeId = 4, .name = "$AMBIENT$"};
  ambient.tracks = {{COL_TRACK_TAG, {.keys = {Key3ds::Vector(0, 0.1f, 0.2f, 0.3f)}}}};
  Node3ds group{.nodeId = 5, .name = "$$$DUMMY", .instanceName = "Group"};
  group.tracks = {{POS_TRACK_TAG, {.keys = {Key3ds::Vector(0, 0, 0, 1)}}},
                  {ROT_TRACK_TAG, {.keys = {Key3ds::Rotation(0, 0, 0, 0, 1)}}},
                  {SCL_TRACK_TAG, {.keys = {Key3ds::Vector(0, 1, 1, 1)}}}};
  Node3ds lidNode{.nodeId = 6, .name = "Lid", .parent = 5, .hasPivot = true, .pivot = {0, 0, 5}};
  lidNode.tracks = {{POS_TRACK_TAG, {.keys = {Key3ds::Vector(0, 0, 0, 5)}}},
                    {ROT_TRACK_TAG, {.keys = {Key3ds::Rotation(0, 0, 0, 0, 1)}}},
                    {SCL_TRACK_TAG, {.keys = {Key3ds::Vector(0, 1, 1, 1)}}},
                    {HIDE_TRACK_TAG, {.keys = {Key3ds::Hide(0), Key3ds::Hide(10), Key3ds::Hide(20)}}}};
  file.nodes = {boxNode, camera, target, omni, ambient, group, lidNode};
  return file;
}

// Loads files written into a scratch folder that is XF's only search directory.
class SceneFileTest : public ::testing::Test {
 protected:
  explicit SceneFileTest(int flags = SCENE_HIERARCHY | SCENE_NORMALS) : library(flags) {}

  void SetUp() override {
    XF_SetSearchPath(dir.Path().string().c_str());
    ASSERT_EQ(SCENE_OK, library.AllocScene(&scene));
  }

  void TearDown() override {
    library.FreeScene(scene);
    delete scene;
  }

  int Load(const std::vector<uint8_t>& bytes, const std::string& name = "scene.3ds") {
    dir.Write(name, bytes);
    return library.Load(name.c_str(), scene);
  }

  int Load(const Scene3dsFile& file) { return Load(WriteScene3ds(file)); }

  // The record named `name` of `kind` (null when none).
  template <typename Record>
  Record* Find(const char* name, int kind) const {
    for (WorldNode* node = scene->worldHead; node != nullptr; node = node->next) {
      const char* recordName = WorldRecordName(node);
      if (node->kind == kind && recordName != nullptr && std::strcmp(recordName, name) == 0) {
        return static_cast<Record*>(node->record);
      }
    }
    return nullptr;
  }

  KeyNode* NodeWithId(int id) const {
    for (KeyNode* node = scene->nodeHead; node != nullptr; node = node->next) {
      if (node->id == id) return node;
    }
    return nullptr;
  }

  bool SceneIsEmpty() const { return scene->worldHead == nullptr && scene->nodeHead == nullptr; }

  TempDir dir;
  Scene3DS library;
  SceneData* scene = nullptr;
};
