// TextScrollStage: loading the text pictures, the scroll, and drawing each line
// as a sharp copy with a glow of four offset copies in front of it.
#include "stages/text_scroll_stage.h"

#include "gfx/texture.h"
#include "stages/screen_quad.h"
#include "stages/stage_end.h"
#include "stages/stage_looks.h"

namespace {

// The local time of the previous active update, kept for the whole run: the
// text rises by the time passed since then.
float gPrevLocalTime = 0.0f;

constexpr const char* kPictureFiles[TextScrollStage::kPictureCount] = {"g\\1.jpg", "g\\2.jpg",
                                                                      "g\\3.jpg"};
constexpr int kLinesPerPicture = 5;
constexpr float kRiseSpeed = 0.22f;  // units per second
constexpr float kBandStep = 0.1953125f;
// A band ends just short of the next one, so no row of it bleeds in.
constexpr float kBandHeight = 0.1953124f;
constexpr float kLineHalfWidth = 0.4f;
constexpr float kLineHeight = 0.15625f;
constexpr float kLineSpacing = 0.24000001f;

// The glow lies nearer the eye and to the right of the sharp line.
constexpr float kGlowShiftX = 0.65f;
constexpr float kGlowShiftZ = 1.2f;
constexpr float kGlowAlpha = 0.05f;

struct GlowCopy {
  float left, right, top, bottom;
};
constexpr GlowCopy kGlowCopies[] = {
    {-0.393f, 0.407f, 0.0f, -0.15625f},
    {-0.407f, 0.393f, 0.0f, -0.15625f},
    {-0.4f, 0.4f, 0.007f, -0.14925f},
    {-0.4f, 0.4f, -0.007f, -0.16325f},
};

void DrawSharpLine(float top, float bottom) {
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glBegin(GL_QUADS);
  EmitPictureQuad(top, bottom, -kLineHalfWidth, 0.0f, kLineHalfWidth, -kLineHeight);
  glEnd();
}

void DrawGlow(float top, float bottom) {
  glPushMatrix();
  glTranslatef(kGlowShiftX, 0.0f, kGlowShiftZ);
  glColor4f(1.0f, 1.0f, 1.0f, kGlowAlpha);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glBegin(GL_QUADS);
  for (const GlowCopy& copy : kGlowCopies) {
    EmitPictureQuad(top, bottom, copy.left, copy.top, copy.right, copy.bottom);
  }
  glEnd();
  glPopMatrix();
}

}  // namespace

void ResetTextScrollStageMemory() { gPrevLocalTime = 0.0f; }

int TextScrollStage::Init() {
  for (int i = 0; i < kPictureCount; ++i) {
    // Alpha from the sum of the colours: the dark background is transparent.
    textures[i] = LoadTexture(kPictureFiles[i], nullptr, 0, kAlphaSum, nullptr, GL_CLAMP,
                              GL_LINEAR, GL_LINEAR);
  }
  loaded = 1;
  scrollY = -1.0f;
  return 0;
}

void TextScrollStage::ReleaseGLObjects() {
  ReleaseIfLoaded(loaded, [this] { glDeleteTextures(kPictureCount, textures.data()); });
}

void TextScrollStage::Update(float time, int32_t position) {
  Stage::Update(time, position);
  frame = scaledTime;
  if (!UpdateGoesOn(frame, loaded, [this] { ReleaseGLObjects(); })) return;

  const float dt = localTime - gPrevLocalTime;
  gPrevLocalTime = localTime;
  scrollY += dt * kRiseSpeed;
  if (musicPos >= MusicPos(34, 0)) duration = 0.0f;
}

void TextScrollStage::Render() {
  if (frame < 0.0f) return;

  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_BLEND);

  glPushMatrix();
  glTranslatef(-0.5f, scrollY, 0.0f);
  for (int line = 0; line < kLineCount; ++line) {
    const int picture = line / kLinesPerPicture;
    const int band = line - kLinesPerPicture * picture;
    if (band == 0) glBindTexture(GL_TEXTURE_2D, textures[picture]);
    const float top = band * kBandStep;
    const float bottom = top + kBandHeight;
    DrawSharpLine(top, bottom);
    DrawGlow(top, bottom);
    glTranslatef(0.0f, -kLineSpacing, 0.0f);
  }
  glPopMatrix();

  glDisable(GL_BLEND);
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

void TextScrollStage::RenderEveryLook() {
  RenderWith(std::tie(frame), {0.0f}, [this] { Render(); });
}
