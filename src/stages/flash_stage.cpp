// FlashStage: the cue table, the flash's fade and the additive white quad.
#include "stages/flash_stage.h"

#include "platform/gl.h"
#include "stages/stage_looks.h"

namespace {

// The running flash, kept for the whole run and not reset by Init: its start and
// end in local seconds, and whether any cue has fired yet.
float gFlashStart = 0.0f;
float gFlashEnd = 0.0f;
int gFlashActive = 0;

constexpr float kFlashLength = 0.33f;
// Orders of the cues (each at row 0).
constexpr int kCueOrders[FlashStage::kCueCount] = {10, 14, 16, 19, 22, 26, 34, 36,
                                                   38, 39, 42, 43, 46, 47, 48};

// Wider than the view at z = 0 (about 1.105 x 0.828 on a 4:3 screen).
constexpr float kQuadHalfWidth = 1.4666667f;
constexpr float kQuadHalfHeight = 1.1f;

}  // namespace

void ResetFlashStageMemory() {
  gFlashStart = 0.0f;
  gFlashEnd = 0.0f;
  gFlashActive = 0;
}

int FlashStage::Init() {
  level = -1.0f;
  cueIndex = 0;
  for (int i = 0; i < kCueCount; ++i) cues[i] = MusicPos(kCueOrders[i], 0);
  return 0;
}

void FlashStage::Update(float time, int32_t position) {
  Stage::Update(time, position);
  frame = scaledTime;
  if (frame < 0.0f) return;

  // The last cue ends the stage, but a second update at the very same time still
  // runs it: the bound keeps that one off the end of the table.
  if (cueIndex < kCueCount && musicPos >= cues[cueIndex]) {
    gFlashStart = localTime;
    gFlashEnd = localTime + kFlashLength;
    gFlashActive = 1;
    ++cueIndex;
    if (cueIndex == kCueCount) duration = 0.0f;
  }
  level = gFlashActive ? 1.0f - (localTime - gFlashStart) / (gFlashEnd - gFlashStart) : -1.0f;
}

void FlashStage::Render() {
  if (frame < 0.0f || level < 0.0f) return;

  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);

  glColor3f(level, level, level);
  glBegin(GL_QUADS);
  glVertex2f(-kQuadHalfWidth, kQuadHalfHeight);
  glVertex2f(-kQuadHalfWidth, -kQuadHalfHeight);
  glVertex2f(kQuadHalfWidth, -kQuadHalfHeight);
  glVertex2f(kQuadHalfWidth, kQuadHalfHeight);
  glEnd();

  glDisable(GL_BLEND);
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

void FlashStage::RenderLooksOf(int order) {
  if (cueIndex >= kCueCount || cues[cueIndex] >> 16 != order) return;
  RenderWith(std::tie(frame, level), {0.0f, 1.0f}, [this] { Render(); });
}
