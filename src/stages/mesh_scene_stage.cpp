// MeshSceneStage: loading "3d\makai.3ds" and its two pictures, the display lists
// of its meshes, the music steps that hide the scene and bring it back in fog,
// and the drawing through the scene's camera.
#include "stages/mesh_scene_stage.h"

#include <cstring>

#include "base/error_report.h"
#include "gfx/texture.h"
#include "scene3ds/scene_model.h"
#include "stages/scene_drawing.h"
#include "stages/stage_end.h"
#include "stages/stage_looks.h"

namespace {

constexpr const char* kSceneFile = "3d\\makai.3ds";
constexpr const char* kTextureFiles[2] = {"makai1.jpg", "makai2.jpg"};

constexpr float kSceneUnit = 0.01f;   // world units per scene unit
constexpr float kLoopFrames = 100.0f;  // the animation loops over (0, 100]
constexpr float kFogDensity = 0.3f;

// Phase steps, one per update at most: each waits for its music position.
struct PhaseStep {
  int32_t position;
  bool fog;  // the scene is drawn in fog from this step on
};
constexpr PhaseStep kPhaseSteps[] = {
    {MusicPos(22, 0), false},  // 0 -> 1: hidden
    {MusicPos(26, 0), true},   // 1 -> 2: back, in fog
    {MusicPos(34, 0), false},  // 2 -> 3: the next update ends the stage
};
constexpr int kShownPhase = 0;
constexpr int kHiddenPhase = 1;
constexpr int kEndingPhase = 3;

constexpr GLfloat kShininess = 30.0f;
constexpr GLfloat kAmbient[4] = {0.9f, 0.9f, 0.9f, 1.0f};
constexpr GLfloat kDiffuse[4] = {0.6f, 0.6f, 0.6f, 0.6f};
constexpr GLfloat kSpecular[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// The first picture for meshes whose name has '5' at index 4, the second for all others.
GLuint TextureForMesh(const SceneMesh& mesh, const GLuint (&textures)[2]) {
  const bool first = mesh.name != nullptr && std::strlen(mesh.name) > 4 && mesh.name[4] == '5';
  return first ? textures[0] : textures[1];
}

}  // namespace

// The scene's library: hierarchy and normals.
MeshSceneStage::MeshSceneStage() : SceneStage(SCENE_HIERARCHY | SCENE_NORMALS) {}

int MeshSceneStage::Init() {
  if (!LoadScene(kSceneFile)) return E_FAIL_CODE;
  library->ScaleScene(kSceneUnit, true);
  BuildMeshLists(scene);
  for (int i = 0; i < 2; ++i) {
    textures[i] = LoadTexture(kTextureFiles[i], nullptr, kMipmapAverage, kAlphaNone, nullptr,
                              GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
  }
  fogOn = 0;
  phase = 0;
  loaded = 1;
  return 0;
}

void MeshSceneStage::ReleaseGLObjects() {
  ReleaseIfLoaded(loaded, [this] {
    glDeleteTextures(2, textures);
    DeleteMeshLists(scene);
  });
}

void MeshSceneStage::Update(float time, int32_t position) {
  Stage::Update(time, position);
  frame = scaledTime;
  // After the release the rest of the update runs on harmlessly: the scene
  // refuses a negative frame.
  if (!UpdateGoesOn(frame, loaded, [this] { ReleaseGLObjects(); })) return;

  frame = PoseScene(frame, kLoopFrames);

  if (phase == kEndingPhase) {
    duration = 0.0f;
    return;
  }
  const PhaseStep& step = kPhaseSteps[phase];
  if (musicPos < step.position) return;
  if (step.fog) fogOn = 1;
  ++phase;
}

void MeshSceneStage::Render() {
  if (frame < 0.0f || loaded != 1 || phase == kHiddenPhase) return;

  glPushMatrix();
  GLfloat savedDensity = 0.0f;
  if (fogOn) {
    glGetFloatv(GL_FOG_DENSITY, &savedDensity);
    glFogf(GL_FOG_DENSITY, kFogDensity);
    glEnable(GL_FOG);
  }
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kShininess);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kAmbient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecular);

  // Undoes the standard view's step back to z = 2: the scene's camera takes over.
  glTranslatef(0.0f, 0.0f, 2.0f);
  LookThroughSceneCamera(*library, kSceneUnit, kSceneFile, &cameraWarned_);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kDiffuse);
  for (const WorldNode* node = scene->worldHead; node != nullptr; node = node->next) {
    const SceneMesh* mesh = MeshWithVertices(*node);
    if (mesh == nullptr) continue;
    glBindTexture(GL_TEXTURE_2D, TextureForMesh(*mesh, textures));
    glPushMatrix();
    PlaceMesh(*mesh, kSceneUnit);
    glCallList(static_cast<GLuint>(mesh->id));
    glPopMatrix();
  }

  if (fogOn) {
    glFogf(GL_FOG_DENSITY, savedDensity);
    glDisable(GL_FOG);
  }
  glPopMatrix();
}

void MeshSceneStage::RenderEveryLook() {
  // Clear, then in fog.
  for (const int fog : {0, 1}) {
    RenderWith(std::tie(frame, phase, fogOn), {0.0f, kShownPhase, fog}, [this] { Render(); });
  }
}
