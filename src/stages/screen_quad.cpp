/*
 * Draws textured quads over the standard view. The full-screen and tiled forms pass their texture
 * spans to DrawScreenQuad, which binds the texture and draws one quad. EmitPictureQuad only emits
 * vertices, inside a glBegin the caller opens and closes.
 */
#include "stages/screen_quad.h"

namespace {

// One quad over the screen with texture coordinates s0..s1 across, t0..t1 down.
void DrawScreenQuad(GLuint texture, float s0, float t0, float s1, float t1) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glBegin(GL_QUADS);
  glTexCoord2f(s0, t0);
  glVertex2f(-kScreenHalfWidth, kScreenHalfHeight);
  glTexCoord2f(s0, t1);
  glVertex2f(-kScreenHalfWidth, -kScreenHalfHeight);
  glTexCoord2f(s1, t1);
  glVertex2f(kScreenHalfWidth, -kScreenHalfHeight);
  glTexCoord2f(s1, t0);
  glVertex2f(kScreenHalfWidth, kScreenHalfHeight);
  glEnd();
}

}  // namespace

void DrawFullScreenQuad(GLuint texture) { DrawScreenQuad(texture, 0.0f, 0.0f, 1.0f, 1.0f); }

void DrawTiledQuad(GLuint texture, float s0, float t0) {
  // The spans 3.333 and 2.5 keep the screen's 4:3 ratio, so each repeat covers about 0.664 by
  // 0.664 units (2.2133 / 3.333 and 1.66 / 2.5).
  DrawScreenQuad(texture, s0, t0, s0 + 3.333f, t0 + 2.5f);
}

void EmitPictureQuad(float tTop, float tBottom, float left, float top, float right, float bottom,
                     float z) {
  glTexCoord2f(0.0f, tTop);
  glVertex3f(left, top, z);
  glTexCoord2f(0.0f, tBottom);
  glVertex3f(left, bottom, z);
  glTexCoord2f(1.0f, tBottom);
  glVertex3f(right, bottom, z);
  glTexCoord2f(1.0f, tTop);
  glVertex3f(right, top, z);
}
