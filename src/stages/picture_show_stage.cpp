// PictureShowStage: loading the three pictures, the music cues that show and hide
// them, and the full-screen picture.
#include "stages/picture_show_stage.h"

#include "gfx/texture.h"
#include "stages/screen_quad.h"
#include "stages/stage_end.h"
#include "stages/stage_looks.h"

namespace {

constexpr const char* kPictureFiles[PictureShowStage::kPictureCount] = {
    "p\\pict01_s.jpg", "p\\pict02_s.jpg", "p\\pict03_s.jpg"};

// What each phase waits for and does. Showing a picture after a pause moves on
// to the next one down; the last step ends the stage and stays in its phase.
struct PhaseStep {
  int32_t position;
  int hidden;
  bool nextPicture;
  bool ends;
};
constexpr PhaseStep kPhaseSteps[] = {
    {MusicPos(38, 0), 0, false, false},  // picture 2
    {MusicPos(39, 0), 1, false, false},
    {MusicPos(42, 0), 0, true, false},   // picture 1
    {MusicPos(43, 0), 1, false, false},
    {MusicPos(46, 0), 0, true, false},   // picture 0
    {MusicPos(47, 0), 1, false, true},
};
constexpr int kLastPhase = 5;

}  // namespace

int PictureShowStage::Init() {
  for (int i = 0; i < kPictureCount; ++i) {
    textures[i] = LoadTexture(kPictureFiles[i], nullptr, 0, kAlphaNone, nullptr, GL_CLAMP,
                              GL_LINEAR, GL_LINEAR);
  }
  phase = 0;
  hidden = 1;
  index = 2;
  loaded = 1;
  return 0;
}

void PictureShowStage::ReleaseGLObjects() {
  ReleaseIfLoaded(loaded, [this] { glDeleteTextures(kPictureCount, textures.data()); });
}

void PictureShowStage::Update(float time, int32_t position) {
  Stage::Update(time, position);
  frame = scaledTime;
  if (!UpdateGoesOn(frame, loaded, [this] { ReleaseGLObjects(); })) return;

  const PhaseStep& step = kPhaseSteps[phase];
  if (musicPos < step.position) return;
  hidden = step.hidden;
  if (step.nextPicture) --index;
  if (step.ends) duration = 0.0f;
  if (phase < kLastPhase) ++phase;
}

void PictureShowStage::Render() {
  if (frame < 0.0f || hidden != 0) return;

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDepthMask(GL_FALSE);
  glEnable(GL_TEXTURE_2D);
  // The picture replaces what lies behind it.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  DrawFullScreenQuad(textures[index]);

  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

void PictureShowStage::RenderEveryLook() {
  RenderWith(std::tie(frame, hidden), {0.0f, 0}, [this] { Render(); });
}
