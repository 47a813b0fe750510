/*
 * Builds the fixed-function matrices that drawing uses, and turns a clock into fade levels.
 * Perspective makes a glFrustum on the current matrix from a vertical field of view; ResetView
 * uses it for the projection and leaves an identity model-view current; LookAt multiplies in a
 * camera rotation and then the eye translation. StartEnvelope sets up a FadeEnvelope once.
 * EvaluateEnvelope then maps each clock time to normalised time (0 at start, 1 at start + length)
 * before EvaluateAt picks the fade-in, hold or fade-out line.
 */
#include "gfx/view.h"

#include <cmath>

#include "platform/gl.h"

namespace {

// Degrees times this gives half the field in radians: 45 gives 0.3927, whose tangent 0.4142 times
// zNear 0.1 gives a top of 0.0414.
constexpr double kHalfDegreeInRadians = 0.008726646259971648;  // pi / 360

struct Vec {
  float x, y, z;
};

Vec Cross(const Vec& a, const Vec& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Divides by the length, leaving a zero vector as it is.
void NormalizeInPlace(Vec* v) {
  const float length = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
  if (length == 0.0f) return;
  v->x /= length;
  v->y /= length;
  v->z /= length;
}

// The envelope's level at normalised time t; t < 0 keeps the old level.
void EvaluateAt(FadeEnvelope* envelope, float t) {
  if (t < 0.0f) return;
  if (t < envelope->fadeInEnd) {
    // With fadeInEnd 0.25, t 0.1 gives 1 - 0.15 / 0.25 = 0.4. A fadeInEnd of 0 never reaches this
    // division, because t >= 0 here.
    envelope->value = 1.0f - (envelope->fadeInEnd - t) / envelope->fadeInEnd;
  } else if (t <= envelope->fadeOutStart) {
    envelope->value = 1.0f;
  } else if (envelope->fadeOutStart >= 1.0f) {
    // A fade-out of zero length would divide by zero: the level is already gone.
    envelope->value = 0.0f;
  } else {
    // With fadeOutStart 0.8, t 0.9 gives 0.5 and t 1.2 gives -1.
    envelope->value = 1.0f - (t - envelope->fadeOutStart) / (1.0f - envelope->fadeOutStart);
  }
}

}  // namespace

void Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
  const double top = std::tan(fovDegrees * kHalfDegreeInRadians) * zNear;
  glFrustum(-top * aspect, top * aspect, -top, top, zNear, zFar);
}

void ResetView(int width, int height) {
  // Keeps the aspect division below from dividing by zero.
  if (height == 0) height = 1;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  Perspective(45.0f, static_cast<float>(width) / static_cast<float>(height), 0.1f, 100.0f);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void LookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
            float upX, float upY, float upZ) {
  Vec z{eyeX - targetX, eyeY - targetY, eyeZ - targetZ};
  NormalizeInPlace(&z);
  Vec x = Cross({upX, upY, upZ}, z);
  Vec y = Cross(z, x);
  NormalizeInPlace(&x);
  NormalizeInPlace(&y);

  // OpenGL reads m column by column, so x, y and z become the matrix rows and take world
  // directions into the camera's axes.
  const float m[16] = {x.x, y.x, z.x, 0.0f,  //
                       x.y, y.y, z.y, 0.0f,  //
                       x.z, y.z, z.z, 0.0f,  //
                       0.0f, 0.0f, 0.0f, 1.0f};
  glMultMatrixf(m);
  // Issued after the rotation, so it acts first on each vertex: the eye moves to the origin and is
  // then rotated.
  glTranslatef(-eyeX, -eyeY, -eyeZ);
}

void StartEnvelope(FadeEnvelope* envelope, float start, float length, float fadeIn,
                   float fadeOut, int kind) {
  envelope->start = start;
  // A length of 4 gives rate 0.25. In seconds, a fadeIn of 1 and a fadeOut of 1 then give
  // fadeInEnd 0.25 and fadeOutStart 0.75. Any other kind keeps the envelope's earlier fade times.
  envelope->rate = length > 0.000001f ? 1.0f / length : 1.0f;
  if (kind == kEnvelopeSeconds) {
    envelope->fadeInEnd = fadeIn * envelope->rate;
    envelope->fadeOutStart = (length - fadeOut) * envelope->rate;
  } else if (kind == kEnvelopeFractions) {
    envelope->fadeInEnd = fadeIn;
    envelope->fadeOutStart = 1.0f - fadeOut;
  }
  EvaluateAt(envelope, 0.0f);
}

void EvaluateEnvelope(FadeEnvelope* envelope, float now) {
  EvaluateAt(envelope, (now - envelope->start) * envelope->rate);
}
