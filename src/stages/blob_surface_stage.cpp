// BlobSurfaceStage: the blobs' paths, the sheet's heights and normals, the
// recession from the variant's music position on, and the drawing of the
// environment-mapped surface and its wire grid.
#include "stages/blob_surface_stage.h"

#include <cmath>

#include "display/gl_extensions.h"
#include "base/random.h"
#include "gfx/texture.h"
#include "stages/stage_end.h"
#include "stages/stage_looks.h"

namespace {

// Kept across frames for the whole run, shared by both instances: the localTime
// at which the sheet began to recede (at its variant's exact music position).
float gRecedeStart = 0.0f;

constexpr float kGridStep = 0.033333335f;
constexpr float kGridOrigin = -0.5f;
constexpr float kBlobRadiusSq = 0.12f;
constexpr float kBlobSpan = 0.5f;
constexpr float kBlobAmplitude = 0.4f;
constexpr float kHeightScale = 0.2f;
constexpr float kSurfaceHeightScale = 0.5f;  // the surface lies below the wire grid
constexpr float kSurfaceDrop = 0.01f;
constexpr float kMinNormalLength = 0.000001f;

constexpr float kStartDistance = 1.2f;
constexpr float kRecedeDepth = 10.0f;  // over one whole duration
constexpr float kStartTilt = 30.0f;    // degrees, to -30 at the end
constexpr float kTiltRange = 60.0f;

// The music position from which each variant recedes.
constexpr int32_t kRecedePos[2] = {MusicPos(10, 0), MusicPos(49, 0)};

constexpr GLfloat kWhite[4] = {0.8f, 0.8f, 0.8f, 1.0f};
constexpr GLfloat kBlue[4] = {0.2f, 0.4f, 0.7f, 0.43f};
constexpr GLfloat kGreyBlue[4] = {0.2f, 0.2f, 0.33f, 0.43f};
constexpr GLfloat kShininess = 20.0f;

// (b - p) x (a - p), normalised unless it is almost zero.
void SetNormal(GridVertex& p, const GridVertex& a, const GridVertex& b) {
  const auto& at = p.position;
  const float u[3] = {b.position[0] - at[0], b.position[1] - at[1], b.position[2] - at[2]};
  const float v[3] = {a.position[0] - at[0], a.position[1] - at[1], a.position[2] - at[2]};
  auto& n = p.normal;
  n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (length < kMinNormalLength) return;
  for (float& c : n) c /= length;
}

void EmitSurfaceVertex(const GridVertex& v) {
  glNormal3fv(v.normal.data());
  glVertex3f(v.position[0], v.position[1], v.position[2] * kSurfaceHeightScale - kSurfaceDrop);
}

void EmitGridVertex(const GridVertex& v) {
  glNormal3fv(v.normal.data());
  glVertex3fv(v.position.data());
}

}  // namespace

void ResetBlobSurfaceStageMemory() { gRecedeStart = 0.0f; }

void Blob::Setup(float newRadiusSq, float spanX, float spanY) {
  radiusSq = newRadiusSq;
  strength = 1.5f;
  vnt::srand(static_cast<uint32_t>(vnt::rand()));
  // The first Move replaces this position, but its draws keep their place in
  // the random sequence.
  const int nx = static_cast<int>(spanX * 1000.0f);
  x = static_cast<float>(vnt::rand() % nx) * 0.001f - static_cast<float>(nx) * 0.00005f;
  const int ny = static_cast<int>(spanY * 1000.0f);
  y = static_cast<float>(vnt::rand() % ny) * 0.001f - static_cast<float>(ny) * 0.00005f;
  angle = static_cast<float>(vnt::rand() % 30000) * 0.0001f;
  speed = static_cast<float>(vnt::rand() % 20000) * 1.6666667e-6f + 0.01f;
  Amplitudes(0.5f, 1.0f);
}

void Blob::Amplitudes(float a, float b) {
  ampX = a;
  ampY = b;
}

void Blob::Move() {
  angle += speed;
  x = std::cos(angle) * ampX;
  y = std::cos(1.21f * angle) * ampY;
}

float Blob::Influence(float px, float py) const {
  const float dSq = (px - x) * (px - x) + (py - y) * (py - y);
  if (dSq >= radiusSq) return 0.0f;
  const float t = 1.0f - dSq / radiusSq;
  return t * t * strength;
}

BlobSurfaceStage::BlobSurfaceStage() {
  for (int i = 0; i < kGridSize; ++i) {
    for (int k = 0; k < kGridSize; ++k) {
      grid[i][k].position[0] = static_cast<float>(i) * kGridStep + kGridOrigin;
      grid[i][k].position[1] = static_cast<float>(k) * kGridStep + kGridOrigin;
    }
  }
}

int BlobSurfaceStage::Init() {
  for (Blob& blob : blobs) {
    blob.Setup(kBlobRadiusSq, kBlobSpan, kBlobSpan);
    blob.Amplitudes(kBlobAmplitude, kBlobAmplitude);
  }
  texture = LoadTexture("env1.jpg", nullptr, 0, kAlphaNone, nullptr, GL_REPEAT, GL_LINEAR,
                        GL_LINEAR);
  const GLint mode = hasTexgenReflection ? GL_REFLECTION_MAP_NV : GL_SPHERE_MAP;
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, mode);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, mode);
  loaded = 1;
  return 0;
}

void BlobSurfaceStage::ReleaseGLObjects() {
  ReleaseIfLoaded(loaded, [this] { glDeleteTextures(1, &texture); });
}

void BlobSurfaceStage::Update(float time, int32_t position) {
  Stage::Update(time, position);
  frame = scaledTime;
  if (!UpdateGoesOn(frame, loaded, [this] { ReleaseGLObjects(); })) return;

  distance = kStartDistance;
  const int32_t recedePos = kRecedePos[variant == 1 ? 1 : 0];
  if (musicPos == recedePos) gRecedeStart = localTime;
  if (musicPos >= recedePos) {
    distance = kStartDistance - (localTime - gRecedeStart) * kRecedeDepth / duration;
  }
  for (Blob& blob : blobs) blob.Move();
  ShapeSheet();
}

// Heights and normals in one pass: a normal sees its row's next vertex and the
// next row's vertex as they are at that moment, which is this update's height
// only where the index wraps to the first row or column.
void BlobSurfaceStage::ShapeSheet() {
  for (int i = 0; i < kGridSize; ++i) {
    for (int k = 0; k < kGridSize; ++k) {
      GridVertex& vertex = grid[i][k];
      float sum = 0.0f;
      for (const Blob& blob : blobs) sum += blob.Influence(vertex.position[0], vertex.position[1]);
      vertex.position[2] = kHeightScale * sum;
      SetNormal(vertex, grid[i][(k + 1) % kGridSize], grid[(i + 1) % kGridSize][k]);
    }
  }
}

void BlobSurfaceStage::Render() {
  if (frame < 0.0f) return;
  const bool fogged = variant == 1;
  glPushMatrix();
  glTranslatef(0.0f, 0.0f, distance);
  const float passed = localTime > 0.0f ? localTime / duration : 0.0f;
  glRotatef(kStartTilt - kTiltRange * passed, -0.9f, 0.707f, 0.0f);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  if (fogged) glEnable(GL_FOG);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kShininess);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kWhite);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kWhite);

  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, fogged ? kBlue : kGreyBlue);
  DrawSurface();
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);

  DrawWireGrid(fogged ? kBlue : kWhite);

  glPopMatrix();
  if (fogged) glDisable(GL_FOG);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

void BlobSurfaceStage::RenderEveryLook() {
  RenderWith(std::tie(frame), {0.0f}, [this] { Render(); });
}

// One quad strip per row; consecutive columns repeat a vertex pair, which adds
// empty quads between the cells.
void BlobSurfaceStage::DrawSurface() const {
  for (int i = 0; i + 1 < kGridSize; ++i) {
    glBegin(GL_QUAD_STRIP);
    for (int k = 0; k + 1 < kGridSize; ++k) {
      EmitSurfaceVertex(grid[i][k]);
      EmitSurfaceVertex(grid[i + 1][k]);
      EmitSurfaceVertex(grid[i][k + 1]);
      EmitSurfaceVertex(grid[i + 1][k + 1]);
    }
    glEnd();
  }
}

// The grid at the sheet's full height: one line strip per row, then one per column.
void BlobSurfaceStage::DrawWireGrid(const GLfloat* diffuse) const {
  for (int i = 0; i < kGridSize; ++i) {
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glBegin(GL_LINE_STRIP);
    for (int k = 0; k < kGridSize; ++k) EmitGridVertex(grid[i][k]);
    glEnd();
  }
  for (int k = 0; k < kGridSize; ++k) {
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < kGridSize; ++i) EmitGridVertex(grid[i][k]);
    glEnd();
  }
}
