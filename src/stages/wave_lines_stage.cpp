// WaveLinesStage: point-size attenuation set-up, the phases by music position
// (in the order 0, 2, 1, 3, ...) and the drawing of bars and point chains.
#include "stages/wave_lines_stage.h"

#include <cmath>

#include "display/gl_extensions.h"
#include "platform/gl.h"
#include "stages/stage_looks.h"

namespace {

// Kept across frames for the whole run, shared by every instance: the localTime
// seen by the previous Update.
float gPrevTime = 0.0f;

// Point size 20 / sqrt(a + b d + c d^2) at eye distance d: 20 pixels at 1.9,
// 16 at 2.0, 10 at 2.1, so the waving points grow as they come forward.
constexpr GLfloat kDistanceAttenuation[3] = {346.5625f, -360.0f, 93.75f};
constexpr GLfloat kFadeThresholdSize = 10.0f;
constexpr GLfloat kPointSize = 20.0f;

constexpr float kWavePerSecond = 0.2f;
constexpr float kBarThickness = 0.028333332f;
constexpr float kSecondBarNear = 0.14166667f;  // the second bar of a pair spans near..far
constexpr float kSecondBarFar = 0.17f;
constexpr float kBarReach = 2.0f;              // bars run past the view's edges
constexpr float kChainCentre = 0.085f;         // from the first bar, also the amplitude
constexpr float kChainDepth = 0.1f;
constexpr float kChainFrequency = 20.0f;

// One step of the phase machine, indexed by the current phase: once the music
// is at or after `at`, `hidden` takes the given value (unless kKeep), the
// horizontal pair flips to the other side if `flip`, and `next` begins; kEnd
// ends the stage.
constexpr int kKeep = -1;
constexpr int kEnd = -1;
struct PhaseStep {
  int32_t at;
  int hidden;
  bool flip;
  int next;
};
constexpr PhaseStep kSteps[] = {
    {MusicPos(10, 0), 0, false, 2},      // 0
    {MusicPos(16, 0), kKeep, false, 3},  // 1
    {MusicPos(14, 0), kKeep, false, 1},  // 2
    {MusicPos(22, 0), 1, false, 4},      // 3
    {MusicPos(36, 0), 0, false, 5},      // 4
    {MusicPos(36, 0), kKeep, true, 6},   // 5
    {MusicPos(48, 0), 1, false, kEnd},   // 6
};

void DrawBarPairs(float offsetX, float offsetY) {
  glColor3f(0.0f, 0.502f, 0.753f);
  glTranslatef(0.0f, offsetY, 0.0f);
  glBegin(GL_QUADS);
  glVertex2f(-kBarReach, kBarThickness);
  glVertex2f(-kBarReach, 0.0f);
  glVertex2f(kBarReach, 0.0f);
  glVertex2f(kBarReach, kBarThickness);
  glVertex2f(-kBarReach, kSecondBarFar);
  glVertex2f(-kBarReach, kSecondBarNear);
  glVertex2f(kBarReach, kSecondBarNear);
  glVertex2f(kBarReach, kSecondBarFar);
  glEnd();
  glTranslatef(0.0f, -offsetY, 0.0f);

  glTranslatef(offsetX, 0.0f, 0.0f);
  glBegin(GL_QUADS);
  glVertex2f(0.0f, kBarReach);
  glVertex2f(0.0f, -kBarReach);
  glVertex2f(kBarThickness, -kBarReach);
  glVertex2f(kBarThickness, kBarReach);
  glVertex2f(kSecondBarNear, kBarReach);
  glVertex2f(kSecondBarNear, -kBarReach);
  glVertex2f(kSecondBarFar, -kBarReach);
  glVertex2f(kSecondBarFar, kBarReach);
  glEnd();
  glTranslatef(-offsetX, 0.0f, 0.0f);
}

// Inside glBegin(GL_POINTS): the two waving chains. The running value is a
// float on purpose: its rounding fixes the point counts at 241 and 127.
void EmitPointChains(float offsetX, float offsetY, float wave) {
  for (float u = -1.2f; u < 1.2f; u += 0.01f) {
    const float a = kChainFrequency * u + wave;
    glVertex3f(u, std::sin(a) * kChainCentre + (offsetY + kChainCentre),
               std::cos(a) * kChainDepth);
  }
  for (float u = -0.84f; u < 0.84f; u += 0.013333334f) {
    const float a = kChainFrequency * u + wave;
    glVertex3f(std::sin(a) * kChainCentre + (offsetX + kChainCentre), u,
               std::cos(a) * kChainDepth);
  }
}

}  // namespace

void ResetWaveLinesStageMemory() { gPrevTime = 0.0f; }

int WaveLinesStage::Init() {
  if (hasPointParameters) {
    glPointParameterfvEXT(GL_DISTANCE_ATTENUATION_EXT, kDistanceAttenuation);
    glPointParameterfEXT(GL_POINT_FADE_THRESHOLD_SIZE_EXT, kFadeThresholdSize);
  }
  glPointSize(kPointSize);
  phase = 0;
  hidden = 1;
  offsetY = 0.5f;
  offsetX = 0.75f;
  wave = 0.0f;
  return 0;
}

void WaveLinesStage::Update(float time, int32_t position) {
  Stage::Update(time, position);
  frame = scaledTime;
  if (frame < 0.0f) return;

  wave += (localTime - gPrevTime) * kWavePerSecond;
  gPrevTime = localTime;

  const PhaseStep& step = kSteps[phase];
  if (musicPos < step.at) return;
  if (step.hidden != kKeep) hidden = step.hidden;
  if (step.flip) offsetY = -offsetY;
  if (step.next == kEnd) {
    duration = 0.0f;
  } else {
    phase = step.next;
  }
}

void WaveLinesStage::Render() {
  if (frame < 0.0f || hidden != 0) return;
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glPushMatrix();

  DrawBarPairs(offsetX, offsetY);

  // The chains' points are round and soft by themselves. On an anti-aliased
  // (multisampled) surface GL would ignore that and draw them as hard squares,
  // so multisampling is off while they are drawn; without samples this changes
  // nothing.
  glDisable(GL_MULTISAMPLE);
  glEnable(GL_POINT_SMOOTH);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1.0f, 1.0f, 1.0f, 0.3f);
  glBegin(GL_POINTS);
  EmitPointChains(offsetX, offsetY, wave);
  glEnd();

  glDisable(GL_BLEND);
  glDisable(GL_POINT_SMOOTH);
  glEnable(GL_MULTISAMPLE);
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glPopMatrix();
}

void WaveLinesStage::RenderEveryLook() {
  RenderWith(std::tie(frame, hidden), {0.0f, 0}, [this] { Render(); });
}
