// PolyhedronStage: loading "Hedra01" of "3d\styar.3ds" into one display list,
// the music-driven place (left, right, sliding away) and the translucent drawing.
#include "stages/polyhedron_stage.h"

#include "base/error_report.h"
#include "gfx/texture.h"
#include "scene3ds/scene_model.h"
#include "stages/scene_drawing.h"
#include "stages/stage_end.h"
#include "stages/stage_looks.h"

namespace {

// Kept for the whole run: the localTime at which the slide to the right began,
// and whether it has been taken yet.
float gSlideStart = 0.0f;
bool gSlideStartTaken = false;

constexpr const char* kSceneFile = "3d\\styar.3ds";
constexpr const char* kTextureFile = "styar.jpg";
constexpr const char* kMeshName = "Hedra01";

constexpr float kLoopFrames = 100.0f;  // the animation loops over (0, 100]
constexpr int32_t kLastLeftPos = MusicPos(14, 0);
constexpr int32_t kSlidePos = MusicPos(15, 32);
constexpr float kLeftX = -0.2f;
constexpr float kRightX = 0.2f;
constexpr float kSlideDistance = 20.0f;  // over one whole duration
constexpr float kY = -0.07f;
constexpr float kZ = 0.1f;

constexpr GLfloat kShininess = 30.0f;
constexpr GLfloat kAmbient[4] = {0.1765f, 0.1765f, 0.1765f, 0.1765f};
constexpr GLfloat kDiffuse[4] = {0.5f, 0.5f, 0.5f, 0.85f};  // lit, it lets 15% through
constexpr GLfloat kSpecular[4] = {1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void ResetPolyhedronStageMemory() {
  gSlideStart = 0.0f;
  gSlideStartTaken = false;
}

// The scene's library: hierarchy and normals.
PolyhedronStage::PolyhedronStage() : SceneStage(SCENE_HIERARCHY | SCENE_NORMALS) {}

const SceneMesh* PolyhedronStage::FindPolyhedron() const {
  WorldNode* found = nullptr;
  library->FindByName(kMeshName, &found);
  if (found == nullptr || found->kind != WORLD_MESH) return nullptr;
  return static_cast<const SceneMesh*>(found->record);
}

int PolyhedronStage::Init() {
  if (!LoadScene(kSceneFile)) return E_FAIL_CODE;
  library->NormalizeExtent();
  // Without its one mesh the stage has nothing to show.
  const SceneMesh* polyhedron = FindPolyhedron();
  if (polyhedron == nullptr) return E_FAIL_CODE;
  texture = LoadTexture(kTextureFile, nullptr, kMipmapAverage, kAlphaNone, nullptr, GL_REPEAT,
                        GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
  list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  SendMeshTriangles(*polyhedron);
  glEndList();
  loaded = 1;
  return 0;
}

void PolyhedronStage::ReleaseGLObjects() {
  ReleaseIfLoaded(loaded, [this] {
    glDeleteTextures(1, &texture);
    glDeleteLists(list, 1);
  });
}

void PolyhedronStage::Update(float time, int32_t position) {
  Stage::Update(time, position);
  frame = scaledTime;
  if (!UpdateGoesOn(frame, loaded, [this] { ReleaseGLObjects(); })) return;

  frame = PoseScene(frame, kLoopFrames);

  offsetX = musicPos <= kLastLeftPos ? kLeftX : kRightX;
  // The slide starts from the right-hand place at its row; should the music
  // skip that row, it starts from the first position after it instead of
  // throwing the polyhedron far off to the right at once.
  if (musicPos == kSlidePos || (musicPos > kSlidePos && !gSlideStartTaken)) {
    gSlideStart = localTime;
    gSlideStartTaken = true;
  }
  if (musicPos > kSlidePos) offsetX += (localTime - gSlideStart) * kSlideDistance / duration;
}

void PolyhedronStage::Render() {
  if (frame < 0.0f || loaded != 1) return;
  const SceneMesh* polyhedron = FindPolyhedron();

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindTexture(GL_TEXTURE_2D, texture);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kShininess);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kAmbient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kDiffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecular);

  glPushMatrix();
  glTranslatef(offsetX, kY, kZ);
  // Only the keyframed rotation is used: the polyhedron keeps its place.
  if (polyhedron != nullptr) RotateLikeMesh(*polyhedron);
  glCallList(list);
  glPopMatrix();
  glDisable(GL_BLEND);
}

void PolyhedronStage::RenderEveryLook() {
  RenderWith(std::tie(frame), {0.0f}, [this] { Render(); });
}
