// DiscRingStage: the ring's turn, its show/hide phases by music position and the
// drawing of the ten blended discs.
#include "stages/disc_ring_stage.h"

#include <iterator>

#include "gfx/texture.h"
#include "stages/screen_quad.h"
#include "stages/stage_end.h"
#include "stages/stage_looks.h"

namespace {

// Kept across frames for the whole run, shared by every instance: the localTime
// seen by the previous Update.
float gPrevTime = 0.0f;

constexpr float kDegreesPerSecond = 25.0f;
constexpr float kDiscOffset = 1.2f;     // along both axes: 1.2 x sqrt(2) from the centre
constexpr float kDiscHalfSide = 0.6f;
constexpr float kDiscOpacity = 0.3f;

// One step of the phase machine: once the music is at or after `at`, `hidden`
// takes the given value (unless kKeep) and the next phase begins. The last
// step ends the stage instead.
constexpr int kKeep = -1;
struct PhaseStep {
  int32_t at;
  int hidden;
};
constexpr PhaseStep kSteps[] = {
    {MusicPos(16, 0), 0},     {MusicPos(22, 0), 1}, {MusicPos(34, 0), kKeep},
    {MusicPos(34, 0), kKeep}, {MusicPos(36, 0), 0}, {MusicPos(48, 0), 1},
};
constexpr int kLastPhase = static_cast<int>(std::size(kSteps)) - 1;

}  // namespace

void ResetDiscRingStageMemory() { gPrevTime = 0.0f; }

int DiscRingStage::Init() {
  texture = LoadTexture("darkdisc.jpg", nullptr, 0, kAlphaRootSquares, nullptr, GL_CLAMP,
                        GL_LINEAR, GL_LINEAR);
  phase = 0;
  hidden = 1;
  loaded = 1;
  count = 10;
  centreX = -1.2f;
  centreY = -0.9f;
  angle = 0.0f;
  return 0;
}

void DiscRingStage::ReleaseGLObjects() {
  ReleaseIfLoaded(loaded, [this] { glDeleteTextures(1, &texture); });
}

void DiscRingStage::Update(float time, int32_t position) {
  Stage::Update(time, position);
  frame = scaledTime;
  if (!UpdateGoesOn(frame, loaded, [this] { ReleaseGLObjects(); })) return;

  angle += (localTime - gPrevTime) * kDegreesPerSecond;
  gPrevTime = localTime;

  const PhaseStep& step = kSteps[phase];
  if (musicPos < step.at) return;
  if (step.hidden != kKeep) hidden = step.hidden;
  if (phase == kLastPhase) {
    duration = 0.0f;
  } else {
    ++phase;
  }
}

void DiscRingStage::Render() {
  if (frame < 0.0f || hidden != 0) return;
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glColor4f(1.0f, 1.0f, 1.0f, kDiscOpacity);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  glPushMatrix();
  glTranslatef(centreX, centreY, 0.0f);
  glRotatef(angle, 0.0f, 0.0f, 1.0f);
  for (int i = 0; i < count; ++i) {
    // Each disc turned so that its top edge faces away from the centre.
    glPushMatrix();
    glRotatef(static_cast<float>(i) * 360.0f / static_cast<float>(count), 0.0f, 0.0f, 1.0f);
    glTranslatef(kDiscOffset, kDiscOffset, 0.0f);
    glRotatef(-45.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    EmitPictureQuad(0.0f, 1.0f, -kDiscHalfSide, kDiscHalfSide, kDiscHalfSide, -kDiscHalfSide);
    glEnd();
    glPopMatrix();
  }
  glPopMatrix();

  glDisable(GL_BLEND);
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

void DiscRingStage::RenderEveryLook() {
  RenderWith(std::tie(frame, hidden), {0.0f, 0}, [this] { Render(); });
}
