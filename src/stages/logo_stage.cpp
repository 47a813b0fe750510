// LogoStage: the fade over the stage's life, the circles' growth and respawn,
// and the drawing of logo, circles and darkening.
#include "stages/logo_stage.h"

#include "base/random.h"
#include "gfx/texture.h"
#include "stages/screen_fade.h"
#include "stages/screen_quad.h"
#include "stages/stage_end.h"

namespace {

constexpr float kFadeInEnd = 0.1f;     // fraction of the life spent fading in
constexpr float kFadeOutStart = 0.9f;  // fraction at which the fade-out begins
constexpr float kFadeRate = 10.0f;
constexpr float kGrowthPerSecond = 2.0f;
constexpr float kRespawnSize = 5.0f;
constexpr float kLogoHalfWidth = 1.0666667f;
constexpr float kLogoHalfHeight = 0.8f;
constexpr float kCircleHalfSide = 0.3f;

// A coordinate in [-0.5, 0.499] from the program's random numbers.
float RandomCoordinate() { return static_cast<float>(vnt::rand() % 1000) * 0.001f - 0.5f; }

// One textured quad centred on the origin in the plane z = 0, picture top at the top.
void DrawPictureQuad(float halfWidth, float halfHeight) {
  glBegin(GL_QUADS);
  EmitPictureQuad(0.0f, 1.0f, -halfWidth, halfHeight, halfWidth, -halfHeight);
  glEnd();
}

}  // namespace

void CircleParticle::Setup() {
  vnt::srand(static_cast<uint32_t>(vnt::rand()));
  prevTime = 0.0f;
  size = static_cast<float>(vnt::rand() % 5000) * 0.001f;
  x = RandomCoordinate();
  y = RandomCoordinate();
}

void CircleParticle::Update(float now) {
  // The first update only records the time, so the size does not jump.
  if (prevTime < 1e-9f) prevTime = now;
  size += (now - prevTime) * kGrowthPerSecond;
  prevTime = now;
  if (size > kRespawnSize) {
    x = RandomCoordinate();
    size = 0.0f;
    y = RandomCoordinate();
  }
}

int LogoStage::Init() {
  logoTexture = LoadTexture("vnt_logo.jpg", nullptr, 0, kAlphaNone, nullptr, GL_CLAMP, GL_LINEAR,
                            GL_LINEAR);
  circleTexture = LoadTexture("circle.jpg", "circle_a.jpg", 0, kAlphaPicture, nullptr, GL_CLAMP,
                              GL_LINEAR, GL_LINEAR);
  loaded = 1;
  for (CircleParticle& particle : particles) particle.Setup();
  return 0;
}

void LogoStage::ReleaseGLObjects() {
  ReleaseIfLoaded(loaded, [this] {
    const GLuint textures[2] = {logoTexture, circleTexture};
    glDeleteTextures(2, textures);
  });
}

void LogoStage::Update(float time, int32_t position) {
  Stage::Update(time, position);
  frame = scaledTime;
  if (!UpdateGoesOn(frame, loaded, [this] { ReleaseGLObjects(); })) return;

  const float passed = localTime > 0.0f ? localTime / duration : 0.0f;
  fade = 1.0f;
  if (passed < kFadeInEnd) fade = passed * kFadeRate;
  if (passed > kFadeOutStart) fade = 1.0f - (passed - kFadeOutStart) * kFadeRate;
  for (CircleParticle& particle : particles) particle.Update(time);
}

void LogoStage::Render() {
  if (frame < 0.0f) return;
  glPushMatrix();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);

  glBindTexture(GL_TEXTURE_2D, logoTexture);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  DrawPictureQuad(kLogoHalfWidth, kLogoHalfHeight);

  // The circles: picture x screen plus screen x the circle's alpha. With
  // GL_DECAL the fragment alpha is the current colour's, so it is set here
  // rather than inherited from whatever was drawn before.
  glEnable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, circleTexture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  glBlendFunc(GL_DST_COLOR, GL_SRC_ALPHA);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  for (const CircleParticle& particle : particles) {
    glPushMatrix();
    glTranslatef(particle.x, particle.y, 0.0f);
    glScalef(particle.size, particle.size, 1.0f);
    DrawPictureQuad(kCircleHalfSide, kCircleHalfSide);
    glPopMatrix();
  }

  if (fade < 1.0f) {
    glDisable(GL_TEXTURE_2D);
    MultiplyScreen(fade);
  }

  glDisable(GL_BLEND);
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glPopMatrix();
}
