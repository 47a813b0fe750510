// CreditsStage: the anchors and pictures, the phase table that starts the fade
// envelopes on music cues, the strips' scroll and the bands' drift, and the
// drawing of each phase.
#include "stages/credits_stage.h"

#include <new>
#include <optional>
#include <utility>

#include "base/error_report.h"
#include "base/random.h"
#include "gfx/texture.h"
#include "platform/clock.h"
#include "stages/screen_quad.h"
#include "stages/stage_end.h"
#include "stages/stage_looks.h"

namespace {

// Kept for the whole run and not reset by Init: the local time of the previous
// update (the strips scroll by the time passed since then) and the local time of
// the last phase change that started an envelope (the bands drift from there).
float gPrevLocalTime = 0.0f;
float gDriftOrigin = 0.0f;

// The seed the last Init took, and one handed over for the next Init.
uint32_t gSeed = 0;
std::optional<uint32_t> gNextSeed;

// Anchors 0-11 place the split pictures (set d uses d, d + 4 and d + 8),
// anchors 12-17 the bands of the pairs.
constexpr std::array<Vec3, CreditsStage::kAnchorCount> kAnchors = {{
    {-0.94792f, 0.45958334f, 0.0f}, {-0.94792f, 0.45958334f, 0.0f}, {-0.75f, 0.6f, 0.0f},
    {-0.9722f, 0.6944f, 0.0f},      {-0.94792f, 0.33958334f, 0.0f}, {-0.94792f, 0.33958334f, 0.0f},
    {-0.8f, 0.45f, 0.0f},           {-0.9722f, 0.5444f, 0.0f},      {-0.14931f, -0.25694445f, 0.0f},
    {0.2f, 0.038194444f, 0.0f},     {-0.74f, -0.2f, 0.0f},          {0.22222f, -0.3611111f, 0.0f},
    {-0.9f, 0.45f, 0.0f},           {-0.9f, 0.3f, 0.0f},            {-0.85f, 0.1f, 0.0f},
    {-0.85f, -0.05f, 0.0f},         {-0.6f, 0.2f, 0.0f},            {-0.8f, 0.05f, 0.0f},
}};
constexpr int kFirstBandAnchor = 12;

struct PictureFile {
  const char* colour;
  const char* alpha;
  int alphaMode;
  GLint wrap;
};
// In the order of CreditsStage::TextureSlot.
constexpr PictureFile kPictureFiles[CreditsStage::kTextureCount] = {
    {"back\\tex1_256.jpg", nullptr, kAlphaRootSquares, GL_CLAMP},
    {"back\\pas_128.jpg", nullptr, kAlphaMean, GL_REPEAT},
    {"back\\lg_pic01.jpg", "back\\lg_pic01_a.jpg", kAlphaPicture, GL_CLAMP},
    {"auth\\credit4.jpg", "auth\\credit4-a.jpg", kAlphaPicture, GL_CLAMP},
    {"auth\\credit3.jpg", "auth\\credit3-a.jpg", kAlphaPicture, GL_CLAMP},
    {"auth\\credit2.jpg", "auth\\credit2-a.jpg", kAlphaPicture, GL_CLAMP},
    {"auth\\credit1.jpg", "auth\\credit1-a.jpg", kAlphaPicture, GL_CLAMP},
    {"auth\\credit0.jpg", "auth\\credit0-a.jpg", kAlphaPicture, GL_CLAMP},
};

// An envelope started by a phase step: fade times in seconds, the start `delay`
// seconds after the step.
struct EnvelopeStart {
  int envelope;
  float delay;
  float length;
  float fadeIn;
  float fadeOut;
};

// What each phase waits for and does; indexed by the current phase. The phases
// run 0, 1, 3, 2, 4, 5, ..., 10; the last one ends the stage and stays.
struct PhaseStep {
  int32_t position;
  int next;
  int startCount;
  EnvelopeStart starts[2];
};
constexpr int kLastPhase = 10;
constexpr PhaseStep kPhaseSteps[] = {
    {MusicPos(6, 0), 1, 2, {{1, 0.0f, 9.7f, 1.0f, 1.0f}, {2, 2.0f, 9.7f, 1.0f, 1.0f}}},
    {MusicPos(10, 0), 3, 2, {{1, 0.5f, 9.2f, 1.0f, 1.0f}, {2, 2.0f, 9.7f, 1.0f, 1.0f}}},
    {MusicPos(16, 0), 4, 1, {{0, 0.0f, 8.8f, 1.0f, 2.5f}}},
    {MusicPos(14, 0), 2, 2, {{1, 0.5f, 4.36f, 1.0f, 1.0f}, {2, 2.0f, 3.86f, 1.0f, 1.0f}}},
    {MusicPos(19, 0), 5, 1, {{0, 0.0f, 8.8f, 1.0f, 2.5f}}},
    {MusicPos(22, 0), 6, 1, {{0, 0.0f, 11.7f, 1.0f, 2.5f}}},
    {MusicPos(26, 0), 7, 0, {}},
    {MusicPos(34, 0), 8, 1, {{0, 0.0f, 11.7f, 1.0f, 2.5f}}},
    {MusicPos(36, 0), 9, 0, {}},
    {MusicPos(36, 16), 10, 0, {}},
    {MusicPos(36, 32), kLastPhase, 0, {}},
};

constexpr float kScrollSpeed = 0.12f;  // strip texture lengths per second
constexpr float kDriftSpeed = 0.016f;  // units per second
constexpr float kBandWidth = 1.6f;
constexpr float kSplitWidth = 0.8f;

}  // namespace

void ResetCreditsStageMemory() {
  gPrevLocalTime = 0.0f;
  gDriftOrigin = 0.0f;
}

uint32_t CreditsSeed() { return gSeed; }

void SeedNextCreditsInit(uint32_t seed) { gNextSeed = seed; }

CreditsStage::CreditsStage() : positions(kAnchors) {}

int CreditsStage::Init() {
  // An envelope that has not been started yet holds 1.0.
  for (auto& envelope : envelopes) {
    envelope.reset(new (std::nothrow) FadeEnvelope{kForever, 1.0f, 1.0f, 1.0f, 1.0f});
    if (!envelope) return E_OUTOFMEMORY_CODE;
  }
  for (int i = 0; i < kTextureCount; ++i) {
    const PictureFile& file = kPictureFiles[i];
    textures[i] = LoadTexture(file.colour, file.alpha, 0, file.alphaMode, nullptr, file.wrap,
                              GL_LINEAR, GL_LINEAR);
  }
  // The logo and blob stages draw from the generator after this Init.
  const std::optional<uint32_t> handed = std::exchange(gNextSeed, std::nullopt);
  gSeed = handed ? *handed : platform::Milliseconds();
  vnt::srand(gSeed);
  loaded = 1;
  phase = 0;
  scroll = 0.0f;
  drift = 0.0f;
  return 0;
}

int CreditsStage::Free() {
  for (auto& envelope : envelopes) envelope.reset();
  return 0;
}

void CreditsStage::ReleaseGLObjects() {
  ReleaseIfLoaded(loaded, [this] { glDeleteTextures(kTextureCount, textures.data()); });
}

void CreditsStage::Update(float time, int32_t position) {
  Stage::Update(time, position);
  frame = scaledTime;
  if (!UpdateGoesOn(frame, loaded, [this] { ReleaseGLObjects(); })) return;

  const float dt = localTime - gPrevLocalTime;
  gPrevLocalTime = localTime;
  scroll += dt * kScrollSpeed;
  if (scroll > 1.0f) scroll -= 1.0f;

  // Evaluated before the phase step: a freshly started envelope keeps the 0
  // that starting gave it until the next update.
  for (auto& envelope : envelopes) EvaluateEnvelope(envelope.get(), localTime);
  StepPhase();
  drift = (localTime - gDriftOrigin) * kDriftSpeed;
}

void CreditsStage::StepPhase() {
  const PhaseStep& step = kPhaseSteps[phase];
  if (musicPos < step.position) return;
  for (int i = 0; i < step.startCount; ++i) {
    const EnvelopeStart& start = step.starts[i];
    StartEnvelope(envelopes[start.envelope].get(), localTime + start.delay, start.length,
                  start.fadeIn, start.fadeOut, kEnvelopeSeconds);
  }
  if (step.startCount > 0) gDriftOrigin = localTime;
  if (phase == kLastPhase) duration = 0.0f;
  phase = step.next;
}

void CreditsStage::Render() {
  if (frame < 0.0f || phase == 0) return;

  glPushMatrix();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

  DrawPhase();

  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glPopMatrix();
}

void CreditsStage::RenderEveryLook() {
  for (int look = 1; look <= kLastPhase; ++look) {
    RenderWith(std::tie(frame, phase), {0.0f, look}, [this] { Render(); });
  }
}

// What the current phase shows: bands of the first picture, split pictures,
// the frame, strips and backdrop, each at its envelope's alpha.
void CreditsStage::DrawPhase() const {
  const float whole = envelopes[0]->value;
  const float firstBand = envelopes[1]->value;
  const float secondBand = envelopes[2]->value;
  const GLuint picture0 = textures[kCreditsPicture0];
  switch (phase) {
    case 1:
      DrawBand(picture0, 0.0f, 0.16f, 0, 0.0f, kBandWidth, firstBand);
      DrawBand(picture0, 0.16f, 0.322f, 1, 2.0f * drift, kBandWidth, secondBand);
      break;
    case 3:
      DrawBand(picture0, 0.322f, 0.494f, 2, -2.0f * drift, kBandWidth, firstBand);
      DrawBand(picture0, 0.494f, 0.6667f, 3, 0.0f, kBandWidth, secondBand);
      DrawFrame();
      DrawStrips();
      break;
    case 2:
      DrawBand(picture0, 0.6667f, 0.82f, 4, 0.0f, kBandWidth, firstBand);
      DrawBand(picture0, 0.82f, 1.0f, 5, 2.0f * drift, kBandWidth, secondBand);
      DrawFrame();
      DrawStrips();
      break;
    case 4:
      DrawStrips();
      DrawFrame();
      DrawSplitPicture(textures[kCreditsPicture4], 0.1953125f, 0.46875f, 0, whole, false);
      break;
    case 5:
      DrawStrips();
      DrawFrame();
      DrawSplitPicture(textures[kCreditsPicture3], 0.21875f, 0.44921875f, 1, whole, false);
      break;
    case 6:
      DrawBackdrop();
      DrawSplitPicture(textures[kCreditsPicture2], 0.234375f, 0.5078125f, 2, whole, false);
      break;
    case 8:
      DrawSplitPicture(textures[kCreditsPicture1], 0.21875f, 0.46875f, 3, whole, true);
      break;
    default:  // 7, 9 and 10 show nothing
      break;
  }
}

// Rows top..bottom of `texture`, `width` wide and as tall as the rows' share of
// a picture that wide, hung from band anchor `anchor` moved by `xOffset`.
void CreditsStage::DrawBand(GLuint texture, float top, float bottom, int anchor, float xOffset,
                            float width, float alpha) const {
  glBindTexture(GL_TEXTURE_2D, texture);
  glColor4f(1.0f, 1.0f, 1.0f, alpha);
  const Vec3& hook = positions[kFirstBandAnchor + anchor];
  const float left = hook.x + xOffset;
  const float height = (bottom - top) * width;
  glBegin(GL_QUADS);
  EmitPictureQuad(top, bottom, left, hook.y, left + width, hook.y - height, hook.z);
  glEnd();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// The picture in three pieces cut at rows cut1 and cut2, hung from anchors
// `anchorSet`, + 4 and + 8: the middle piece drifts left, the bottom one right
// (or left too when `flip` is set).
void CreditsStage::DrawSplitPicture(GLuint texture, float cut1, float cut2, int anchorSet,
                                    float alpha, bool flip) const {
  struct Piece {
    float top, bottom;
    int anchor;
    float xOffset;
  };
  const Piece pieces[] = {
      {0.0f, cut1, anchorSet, 0.0f},
      {cut1, cut2, anchorSet + 4, -drift},
      {cut2, 1.0f, anchorSet + 8, flip ? -drift : drift},
  };
  glBindTexture(GL_TEXTURE_2D, texture);
  glColor4f(1.0f, 1.0f, 1.0f, alpha);
  glBegin(GL_QUADS);
  for (const Piece& piece : pieces) {
    const Vec3& hook = positions[piece.anchor];
    const float x = hook.x + piece.xOffset;
    const float height = kSplitWidth * (piece.bottom - piece.top);
    EmitPictureQuad(piece.top, piece.bottom, x, hook.y, x + kSplitWidth, hook.y - height, hook.z);
  }
  glEnd();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void CreditsStage::DrawFrame() const {
  glBindTexture(GL_TEXTURE_2D, textures[kFramePicture]);
  glBegin(GL_QUADS);
  EmitPictureQuad(0.0f, 1.0f, -1.1106668f, 0.833f, 1.1106668f, -0.833f);
  glEnd();
}

// A strip down the left edge and one along the bottom, the picture repeating
// along each and turned for the bottom one; both scroll with `scroll`.
void CreditsStage::DrawStrips() const {
  const float s = scroll;
  glBindTexture(GL_TEXTURE_2D, textures[kStripPicture]);
  glBegin(GL_QUADS);
  EmitPictureQuad(s, s + 2.0f, -1.0f, 0.833f, -0.9583333f, -0.833f);
  glEnd();

  glBegin(GL_QUADS);
  glTexCoord2f(1.0f, s);
  glVertex2f(-1.6666666f, -0.75f);
  glTexCoord2f(0.0f, s);
  glVertex2f(-1.6666666f, -0.7881944f);
  glTexCoord2f(0.0f, s + 2.7586f);
  glVertex2f(1.6666666f, -0.7881944f);
  glTexCoord2f(1.0f, s + 2.7586f);
  glVertex2f(1.6666666f, -0.75f);
  glEnd();
}

void CreditsStage::DrawBackdrop() const {
  glBindTexture(GL_TEXTURE_2D, textures[kBackdropPicture]);
  glBegin(GL_QUADS);
  EmitPictureQuad(0.0f, 1.0f, -0.433f, 0.833f, 1.233f, -0.833f);
  glEnd();
}
