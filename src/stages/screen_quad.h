// The two screen-filling quads that the picture stages share. The standard view
// (camera at z = 2, 45 degree field) shows exactly the plane z = 0 between
// (-1.1066667, -0.83) and (1.1066667, 0.83) on a 4:3 screen.
#pragma once

#include "platform/gl.h"

constexpr float kScreenHalfWidth = 1.1066667f;
constexpr float kScreenHalfHeight = 0.83f;

// Binds `texture` and draws it over the whole screen, picture top at the top.
void DrawFullScreenQuad(GLuint texture);

// Binds `texture` and tiles it 3.333 times across and 2.5 times down, starting
// at texture coordinates (s0, t0).
void DrawTiledQuad(GLuint texture, float s0, float t0);

// Inside glBegin(GL_QUADS): one quad showing the picture's full width and its
// rows tTop..tBottom between x = left..right and y = top..bottom in the plane z,
// corners in the order top left, bottom left, bottom right, top right.
void EmitPictureQuad(float tTop, float tBottom, float left, float top, float right, float bottom,
                     float z = 0.0f);
