// TitlePictureStage: the fade envelope over the stage's life and the drawing of
// the emblem with the darkening quad that multiplies the whole screen.
#include "stages/title_picture_stage.h"

#include "gfx/texture.h"
#include "stages/screen_fade.h"
#include "stages/screen_quad.h"
#include "stages/stage_end.h"
#include "stages/stage_looks.h"

namespace {

constexpr float kFadeInEnd = 0.03f;      // fraction of the life spent fading in
constexpr float kFadeInRate = 33.33f;    // about 1 / kFadeInEnd
constexpr float kFadeOutStart = 0.7f;    // fraction at which the fade-out begins
constexpr float kFadeOutRate = 10.0f;    // black at 80 % of the life
constexpr float kPictureHalfWidth = 0.6815f;
constexpr float kPictureHalfHeight = 0.47f;

}  // namespace

int TitlePictureStage::Init() {
  texture = LoadTexture("vnt2_t.jpg", nullptr, 0, kAlphaNone, nullptr, GL_CLAMP, GL_LINEAR,
                        GL_LINEAR);
  loaded = 1;
  return 0;
}

void TitlePictureStage::ReleaseGLObjects() {
  ReleaseIfLoaded(loaded, [this] { glDeleteTextures(1, &texture); });
}

void TitlePictureStage::Update(float time, int32_t position) {
  Stage::Update(time, position);
  frame = scaledTime;
  if (!UpdateGoesOn(frame, loaded, [this] { ReleaseGLObjects(); })) return;

  const float passed = localTime > 0.0f ? localTime / duration : 0.0f;
  fade = 1.0f;
  if (passed < kFadeInEnd) fade = kFadeInRate * passed;
  if (passed > kFadeOutStart) fade = 1.0f - (passed - kFadeOutStart) * kFadeOutRate;
}

void TitlePictureStage::Render() {
  if (frame < 0.0f) return;
  glPushMatrix();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glBindTexture(GL_TEXTURE_2D, texture);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);

  glBegin(GL_QUADS);
  EmitPictureQuad(0.0f, 1.0f, -kPictureHalfWidth, kPictureHalfHeight, kPictureHalfWidth,
                  -kPictureHalfHeight);
  glEnd();

  if (fade < 1.0f) {
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    MultiplyScreen(fade);
    glDisable(GL_BLEND);
  }

  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glPopMatrix();
}

void TitlePictureStage::RenderEveryLook() {
  // Half faded: the picture and the darkening over it.
  RenderWith(std::tie(frame, fade), {0.0f, 0.5f}, [this] { Render(); });
}
