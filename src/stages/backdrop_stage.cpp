// BackdropStage: picture choice by music position, the scroll of the tiled
// pattern, the final fade and the drawing of the chosen picture.
#include "stages/backdrop_stage.h"

#include "gfx/texture.h"
#include "stages/screen_quad.h"
#include "stages/stage_end.h"
#include "stages/stage_looks.h"

namespace {

// Kept across frames for the whole run, shared by every instance:
float gPrevTime = 0.0f;   // the localTime seen by the previous Update
float gFadeStart = 0.0f;  // the localTime at which the final fade began

enum Picture { kBackdrop = 0, kTile = 1, kGreetings = 2 };

constexpr int kFadePhase = 7;
// Music positions at which phases 0 to 6 give way to the next; the last one
// starts the fade.
constexpr int32_t kPhaseEnds[kFadePhase] = {
    MusicPos(6, 0),  MusicPos(10, 0), MusicPos(22, 0), MusicPos(26, 0),
    MusicPos(34, 0), MusicPos(36, 0), MusicPos(48, 0)};
constexpr int32_t kEndPos = MusicPos(50, 0);

constexpr float kScrollPerSecond = 0.3f;
constexpr float kFadePerSecond = 0.1f;  // to black in ten seconds

GLuint LoadPicture(const char* file, GLint wrap) {
  return LoadTexture(file, nullptr, 0, kAlphaNone, nullptr, wrap, GL_LINEAR, GL_LINEAR);
}

}  // namespace

void ResetBackdropStageMemory() {
  gPrevTime = 0.0f;
  gFadeStart = 0.0f;
}

int BackdropStage::Init() {
  textures[kBackdrop] = LoadPicture("back\\tlo2_t.jpg", GL_CLAMP);
  textures[kTile] = LoadPicture("back\\tex2_128.jpg", GL_REPEAT);
  textures[kGreetings] = LoadPicture("back\\greets_t.jpg", GL_CLAMP);
  loaded = 1;
  phase = 0;
  brightness = 0.0f;
  scroll = 0.0f;
  return 0;
}

void BackdropStage::ReleaseGLObjects() {
  ReleaseIfLoaded(loaded, [this] { glDeleteTextures(3, textures.data()); });
}

void BackdropStage::Update(float time, int32_t position) {
  Stage::Update(time, position);
  frame = scaledTime;
  if (!UpdateGoesOn(frame, loaded, [this] { ReleaseGLObjects(); })) return;

  scroll += (localTime - gPrevTime) * kScrollPerSecond;
  gPrevTime = localTime;
  if (scroll > 1.0f) scroll -= 1.0f;

  if (phase < kFadePhase) {
    if (musicPos < kPhaseEnds[phase]) return;
    if (phase == kFadePhase - 1) {
      gFadeStart = localTime;
      brightness = 1.0f;
    }
    ++phase;
    return;
  }
  brightness = 1.0f - (localTime - gFadeStart) * kFadePerSecond;
  if (brightness < 0.0f) brightness = 0.0f;
  if (musicPos >= kEndPos) duration = 0.0f;
}

void BackdropStage::Render() {
  if (frame < 0.0f || phase == 0) return;
  glPushMatrix();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);

  switch (phase) {
    case 1:
    case 3:
    case 5:
      DrawFullScreenQuad(textures[kBackdrop]);
      break;
    case 2:  // the pattern scrolls down
      DrawTiledQuad(textures[kTile], 0.0f, scroll);
      break;
    case 4:
      DrawFullScreenQuad(textures[kGreetings]);
      break;
    case 6:  // the pattern scrolls across
      DrawTiledQuad(textures[kTile], scroll, 0.0f);
      break;
    case kFadePhase:
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      glColor3f(brightness, brightness, brightness);
      DrawFullScreenQuad(textures[kBackdrop]);
      break;
  }

  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glPopMatrix();
}

void BackdropStage::RenderEveryLook() {
  for (int look = 1; look <= kFadePhase; ++look) {
    RenderWith(std::tie(frame, phase), {0.0f, look}, [this] { Render(); });
  }
}
