// SceneTreeStage: loading "3d\space_construct.3ds" and its self-alpha texture,
// the end at order 36, and the blended, unlit drawing down the keyframer tree.
#include "stages/scene_tree_stage.h"

#include "base/error_report.h"
#include "gfx/texture.h"
#include "scene3ds/scene_model.h"
#include "stages/scene_drawing.h"
#include "stages/stage_end.h"
#include "stages/stage_looks.h"

namespace {

constexpr const char* kSceneFile = "3d\\space_construct.3ds";
constexpr const char* kTextureFile = "space.jpg";

constexpr float kSceneUnit = 0.01f;    // world units per scene unit
constexpr float kLoopFrames = 360.0f;  // the animation loops over (0, 360]
constexpr int32_t kEndPos = MusicPos(36, 0);

}  // namespace

// The scene's library: hierarchy and normals.
SceneTreeStage::SceneTreeStage() : SceneStage(SCENE_HIERARCHY | SCENE_NORMALS) {}

int SceneTreeStage::Init() {
  if (!LoadScene(kSceneFile)) return E_FAIL_CODE;
  library->ScaleScene(kSceneUnit, true);
  // The picture is its own alpha: the brighter, the more opaque.
  texture = LoadTexture(kTextureFile, kTextureFile, kMipmapAverage, kAlphaPicture, nullptr,
                        GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
  loaded = 1;
  return 0;
}

void SceneTreeStage::ReleaseGLObjects() {
  ReleaseIfLoaded(loaded, [this] { glDeleteTextures(1, &texture); });
}

void SceneTreeStage::Update(float time, int32_t position) {
  Stage::Update(time, position);
  frame = scaledTime;
  if (!UpdateGoesOn(frame, loaded, [this] { ReleaseGLObjects(); })) return;

  frame = PoseScene(frame, kLoopFrames);

  if (phase == 0 && musicPos >= kEndPos) {
    phase = 1;
    duration = 0.0f;
  }
}

void SceneTreeStage::Render() {
  if (frame < 0.0f || loaded != 1) return;

  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

  LookThroughSceneCamera(*library, kSceneUnit, kSceneFile, &cameraWarned_);
  DrawMeshHierarchy(*scene, kSceneUnit, SendMeshTriangles);

  glDisable(GL_BLEND);
  glEnable(GL_LIGHTING);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glPopMatrix();
}

void SceneTreeStage::RenderEveryLook() {
  RenderWith(std::tie(frame), {0.0f}, [this] { Render(); });
}
