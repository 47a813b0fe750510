// View helpers shared by the engine and the stages: a perspective projection from
// a vertical field of view, the projection reset on a window size change, a
// look-at camera, and the fade envelope that turns a clock into a 0-to-1 level.
#pragma once

// Multiplies the current matrix by a frustum of vertical field `fovDegrees`.
void Perspective(float fovDegrees, float aspect, float zNear, float zFar);

// Projection = Perspective(45, width / height, 0.1, 100) (a height of 0 counts as
// 1), then the model-view matrix, identity, is left current.
void ResetView(int width, int height);

// Multiplies the current matrix by a camera at `eye` looking at `target`.
void LookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
            float upX, float upY, float upZ);

// Linear fade-in, hold, fade-out over a span of the caller's clock.
struct FadeEnvelope {
  float start = 0.0f;         // seconds at which the envelope begins
  float rate = 1.0f;          // 1 / length; 1.0 for a length of (almost) 0
  float fadeInEnd = 0.0f;     // normalised time at which the fade-in is complete
  float fadeOutStart = 0.0f;  // normalised time at which the fade-out begins
  float value = 0.0f;         // current level, normally 0 to 1
};

// Envelope kinds: fade times in seconds, or as fractions of the length.
constexpr int kEnvelopeSeconds = 1;
constexpr int kEnvelopeFractions = 2;

// Sets up `envelope` and evaluates it at its own start.
void StartEnvelope(FadeEnvelope* envelope, float start, float length, float fadeIn,
                   float fadeOut, int kind);

// Updates `envelope->value` for the time `now`. Nothing clamps past the end: the
// value goes on falling below 0.
void EvaluateEnvelope(FadeEnvelope* envelope, float now);
