// PictureSceneStage: loading "3d\6scian2.3ds" and its three pictures, the
// recession from order 48, and the lit drawing down the keyframer tree with each
// mesh's picture chosen by its material's map name.
#include "stages/picture_scene_stage.h"

#include <cstring>

#include "base/error_report.h"
#include "gfx/texture.h"
#include "scene3ds/scene_model.h"
#include "stages/scene_drawing.h"
#include "stages/stage_end.h"
#include "stages/stage_looks.h"

namespace {

// Kept for the whole run: the localTime span over which the scene recedes,
// taken when the music reaches the recession position.
float gRecessionStart = 0.0f;
float gRecessionEnd = 0.0f;

constexpr const char* kSceneFile = "3d\\6scian2.3ds";
constexpr const char* kTextureFiles[3] = {"p\\pict01_t.jpg", "p\\pict02_t.jpg",
                                          "p\\pict03_t.jpg"};

constexpr float kSceneUnit = 0.02f;    // world units per scene unit
constexpr float kLoopFrames = 150.0f;  // the animation loops over (0, 150]
constexpr int32_t kRecessionPos = MusicPos(48, 0);
constexpr float kRecessionSeconds = 3.5f;
constexpr float kRecessionDepth = -10.0f;  // reached at the end of the recession
constexpr float kGoneDepth = -100.0f;      // once it is over

constexpr int kRunning = 0;
constexpr int kReceding = 1;
constexpr int kFinished = -1;

constexpr GLfloat kShininess = 30.0f;
constexpr GLfloat kAmbient[4] = {0.5f, 0.5f, 0.5f, 0.5f};
constexpr GLfloat kDiffuse[4] = {0.7f, 0.7f, 0.7f, 0.7f};
constexpr GLfloat kSpecular[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Which picture a mesh wears: the digit at index 5 of its first face's material's
// texture map name ('2' the second, '3' the third); anything else the first.
int PictureIndexForMesh(const SceneMesh& mesh) {
  const SceneMaterial* material = mesh.faces[0].material;
  if (material == nullptr) return 0;
  const char* map = material->textureMap.fileName;
  if (map == nullptr || std::strlen(map) < 6) return 0;
  switch (map[5]) {
    case '2':
      return 1;
    case '3':
      return 2;
    default:
      return 0;
  }
}

}  // namespace

// The scene's library: hierarchy, normals and slerp.
PictureSceneStage::PictureSceneStage() : SceneStage(SCENE_HIERARCHY | SCENE_NORMALS | SCENE_SLERP) {}

void ResetPictureSceneStageMemory() {
  gRecessionStart = 0.0f;
  gRecessionEnd = 0.0f;
}

int PictureSceneStage::Init() {
  if (!LoadScene(kSceneFile)) return E_FAIL_CODE;
  library->ScaleScene(kSceneUnit, true);
  BuildMeshLists(scene);
  for (int i = 0; i < 3; ++i) {
    textures[i] = LoadTexture(kTextureFiles[i], nullptr, kMipmapAverage, kAlphaNone, nullptr,
                              GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
  }
  loaded = 1;
  return 0;
}

void PictureSceneStage::ReleaseGLObjects() {
  ReleaseIfLoaded(loaded, [this] {
    for (GLuint& texture : textures) glDeleteTextures(1, &texture);
    DeleteMeshLists(scene);
  });
}

void PictureSceneStage::Update(float time, int32_t position) {
  Stage::Update(time, position);
  frame = scaledTime;
  if (!UpdateGoesOn(frame, loaded, [this] { ReleaseGLObjects(); })) return;

  frame = PoseScene(frame, kLoopFrames);

  offsetZ = 0.0f;
  if (phase == kRunning && musicPos >= kRecessionPos) {
    gRecessionStart = localTime;
    gRecessionEnd = localTime + kRecessionSeconds;
    phase = kReceding;
  }
  if (phase != kReceding) return;
  if (localTime >= gRecessionEnd) {
    offsetZ = kGoneDepth;
    duration = 0.0f;
    phase = kFinished;
  } else {
    offsetZ = (localTime - gRecessionStart) / (gRecessionEnd - gRecessionStart) * kRecessionDepth;
  }
}

void PictureSceneStage::Render() {
  if (frame < 0.0f || loaded != 1) return;

  glPushMatrix();
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTranslatef(0.0f, 0.0f, offsetZ);
  glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kShininess);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kAmbient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kDiffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecular);

  DrawMeshHierarchy(*scene, kSceneUnit, [this](const SceneMesh& mesh) {
    glBindTexture(GL_TEXTURE_2D, textures[PictureIndexForMesh(mesh)]);
    glCallList(static_cast<GLuint>(mesh.id));
  });

  glPopMatrix();
}

void PictureSceneStage::RenderEveryLook() {
  RenderWith(std::tie(frame), {0.0f}, [this] { Render(); });
}
