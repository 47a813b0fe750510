// SceneStageTest: the fixture of the 3D scene stages' tests. On top of the stage
// GL fixture it gives a data folder that XF searches (scenes are written there as
// .3ds files and loaded by the stages' own Init), the show's light, and builders
// of small scenes in the file's own Z-up terms.
//
// File axes: x right, y away from the viewer, z up. After loading, a file point
// (x, y, z) is (x, z, -y), so the file plane y = 0 faces the standard view.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "io/xf.h"
#include "support/stage_gl_test.h"
#include "support/test_files.h"
#include "writers/scene3ds_writer.h"

class SceneStageTest : public StageGLTest {
 protected:
  void SetUp() override {
    StageGLTest::SetUp();
    XF_SetSearchPath(data_.Path().string().c_str());
  }

  void TearDown() override {
    XF_SetSearchPath("");
    StageGLTest::TearDown();
  }

  // Writes `scene` under `name` (a data file name such as "3d\\makai.3ds").
  void WriteScene(std::string name, const Scene3dsFile& scene) const {
    for (char& c : name) {
      if (c == '\\') c = '/';
    }
    const std::vector<uint8_t> bytes = WriteScene3ds(scene);
    data_.Write(name, std::vector<unsigned char>(bytes.begin(), bytes.end()));
  }

  // Lighting off and a white colour: a textured face then shows its texture's
  // colour exactly, and an untextured one white.
  static void DrawUnlit() {
    glDisable(GL_LIGHTING);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  }

  // The light the timeline sets for all effects.
  static void LightLikeTheShow() {
    const GLfloat position[4] = {10.0f, 10.0f, 30.0f, 1.0f};
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat ambient[4] = {0.01f, 0.01f, 0.01f, 0.01f};
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glPopMatrix();
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    glEnable(GL_LIGHT0);
  }

  // Screen pixel of a point of the plane z = 0 in the standard view.
  static std::pair<int, int> ScreenOf(float x, float y) {
    const float px = (x / 1.1066667f + 1.0f) * 0.5f * kWidth;
    const float py = (y / 0.83f + 1.0f) * 0.5f * kHeight;
    return {static_cast<int>(px), static_cast<int>(py)};
  }

  TempDir data_;
};

// A square of half-size `half` in the file plane y = 0, centred on the object's
// origin, facing the viewer (counter-clockwise seen from file -y), with texture
// coordinates over the whole square.
inline Mesh3ds FacingSquare(const std::string& name, float half) {
  Mesh3ds mesh{name};
  mesh.points = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
  mesh.faces = {{0, 1, 2}, {0, 2, 3}};
  mesh.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  return mesh;
}

// A still object node: position (file axes), scale 1 and `rotation` (radians
// about the file axis), all keyed at frame 0.
inline Node3ds ObjectNode(const std::string& name, int nodeId, int parent, Point3ds position,
                          float rotation = 0.0f, Point3ds axis = {0, 0, 1}) {
  Node3ds node;
  node.name = name;
  node.nodeId = nodeId;
  node.parent = static_cast<int16_t>(parent);
  node.tracks.push_back(
      {chunk3ds::POS_TRACK_TAG, {.keys = {Key3ds::Vector(0, position.x, position.y, position.z)}}});
  node.tracks.push_back(
      {chunk3ds::ROT_TRACK_TAG, {.keys = {Key3ds::Rotation(0, rotation, axis.x, axis.y, axis.z)}}});
  node.tracks.push_back({chunk3ds::SCL_TRACK_TAG, {.keys = {Key3ds::Vector(0, 1, 1, 1)}}});
  return node;
}

// A keyframer dummy named `instanceName`, placed like an object node.
inline Node3ds DummyNode(const std::string& instanceName, int nodeId, int parent,
                         Point3ds position) {
  Node3ds node = ObjectNode("$$$DUMMY", nodeId, parent, position);
  node.instanceName = instanceName;
  return node;
}

// A scene of `meshes` (each with a still node at its given position, file axes)
// and optionally the camera "Camera01" at `eye` looking at `target`.
struct PlacedMesh {
  Mesh3ds mesh;
  Point3ds position;
};
inline Scene3dsFile SceneOf(const std::vector<PlacedMesh>& meshes) {
  Scene3dsFile scene;
  int nodeId = 0;
  for (const PlacedMesh& placed : meshes) {
    scene.objects.push_back(placed.mesh);
    scene.nodes.push_back(ObjectNode(placed.mesh.name, nodeId++, -1, placed.position));
  }
  return scene;
}
inline void AddCamera01(Scene3dsFile* scene, Point3ds eye, Point3ds target) {
  Camera3ds camera;
  camera.name = "Camera01";
  camera.position = eye;
  camera.target = target;
  scene->objects.push_back(camera);
}
