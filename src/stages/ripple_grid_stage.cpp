// RippleGridStage: the grid's surface, its music cues and its drawing. The wave
// of each update is computed from the amplitude before that update's decay and
// kick, so a kick shows one frame later.
#include "stages/ripple_grid_stage.h"

#include "stages/stage_looks.h"

#include <cmath>

#include "platform/gl.h"

namespace {

// The local time of the previous active update, kept for the whole run: the
// amplitude decays by the time passed since then.
float gPrevLocalTime = 0.0f;

constexpr float kGridStep = 1.0f / 30.0f;
// Points closer to the centre than this take kCentreWeight instead of 1 / r.
constexpr float kCentreRadius = 0.000001f;
constexpr float kCentreWeight = 30.0f;
constexpr float kMinNormalLength = 0.000001f;
constexpr float kKick = 0.5f;

// The music positions of the phase steps: phases 0 to 2 kick the wave, phase 3
// ends the stage.
constexpr int32_t kPhaseCues[] = {MusicPos(24, 22), MusicPos(25, 22), MusicPos(25, 46),
                                  MusicPos(26, 0)};
constexpr int kLastPhase = 3;

struct Difference {
  float x, y, z;
};

Difference Minus(const RippleGridStage::GridPoint& to, const RippleGridStage::GridPoint& from) {
  return {to.x - from.x, to.y - from.y, to.z - from.z};
}

// The normal b x a, normalised unless it is (almost) zero.
void SetNormal(RippleGridStage::GridPoint* point, const Difference& a, const Difference& b) {
  float nx = b.y * a.z - b.z * a.y;
  float ny = b.z * a.x - b.x * a.z;
  float nz = b.x * a.y - b.y * a.x;
  const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (length >= kMinNormalLength) {
    nx /= length;
    ny /= length;
    nz /= length;
  }
  point->nx = nx;
  point->ny = ny;
  point->nz = nz;
}

void SetRippleMaterial() {
  static const GLfloat kAmbient[] = {1.0f, 1.0f, 1.0f, 1.0f};
  static const GLfloat kDiffuse[] = {0.5f, 0.3745f, 0.5f, 1.0f};
  static const GLfloat kSpecular[] = {1.0f, 1.0f, 1.0f, 1.0f};
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 24.0f);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kAmbient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kDiffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecular);
}

void EmitGridPoint(const RippleGridStage::GridPoint& point) {
  glNormal3fv(&point.nx);
  glVertex3fv(&point.x);
}

}  // namespace

void ResetRippleGridStageMemory() { gPrevLocalTime = 0.0f; }

RippleGridStage::RippleGridStage() {
  for (int i = 0; i < kGridSize; ++i) {
    for (int k = 0; k < kGridSize; ++k) {
      grid[i][k] = {i * kGridStep - 0.5f, k * kGridStep - 0.5f, 0.0f, 0.0f, 0.0f, 0.0f};
    }
  }
}

int RippleGridStage::Init() {
  amplitude = 0.0f;
  phase = 0;
  return 0;
}

void RippleGridStage::Update(float time, int32_t position) {
  Stage::Update(time, position);
  frame = scaledTime;
  if (frame < 0.0f) return;

  const float dt = localTime - gPrevLocalTime;
  gPrevLocalTime = localTime;

  ComputeSurface();
  if (amplitude > 0.0f) {
    amplitude -= dt;
    if (amplitude < 0.0f) amplitude = 0.0f;
  }
  StepPhase();
}

// One pass in row order. Each point's neighbours are read as they stand, so the
// ones later in the pass still hold the previous update's height.
void RippleGridStage::ComputeSurface() {
  for (int i = 0; i < kGridSize; ++i) {
    for (int k = 0; k < kGridSize; ++k) {
      GridPoint& point = grid[i][k];
      const float r = std::sqrt(point.x * point.x + point.y * point.y);
      const float weight = r > kCentreRadius ? 1.0f / r : kCentreWeight;
      point.z = weight * std::cos(24.0f * r) * 33.333336f * amplitude * 0.001f;

      const GridPoint& along = grid[i][(k + 1) % kGridSize];
      const GridPoint& across = grid[(i + 1) % kGridSize][k];
      SetNormal(&point, Minus(along, point), Minus(across, point));
    }
  }
}

void RippleGridStage::StepPhase() {
  if (musicPos < kPhaseCues[phase]) return;
  if (phase == kLastPhase) {
    duration = 0.0f;
    return;
  }
  amplitude += kKick;
  ++phase;
}

void RippleGridStage::Render() {
  // A programme that ended this update has a duration of 0, which would turn the
  // grid by an infinite angle: its last frame is not drawn.
  if (frame < 0.0f || duration <= 0.0f) return;

  glPushMatrix();
  glTranslatef(0.0f, 0.0f, 1.0f);
  glDisable(GL_TEXTURE_2D);
  const float progress = localTime > 0.0f ? localTime / duration : 0.0f;
  glRotatef(progress * 180.0f + 10.0f, 0.0f, -0.25f, -0.7f);
  SetRippleMaterial();

  for (const GridRow& row : grid) {
    glBegin(GL_LINE_STRIP);
    for (const GridPoint& point : row) EmitGridPoint(point);
    glEnd();
  }
  for (int k = 0; k < kGridSize; ++k) {
    glBegin(GL_LINE_STRIP);
    for (const GridRow& row : grid) EmitGridPoint(row[k]);
    glEnd();
  }
  glPopMatrix();
}

void RippleGridStage::RenderEveryLook() {
  RenderWith(std::tie(frame), {0.0f}, [this] { Render(); });
}
