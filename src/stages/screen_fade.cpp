// MultiplyScreen: one untextured quad, wider than the view on every side, whose
// colour multiplies the picture beneath it.
#include "stages/screen_fade.h"

#include "platform/gl.h"

namespace {

constexpr float kCoverHalfWidth = 1.3333334f;
constexpr float kCoverHalfHeight = 1.0f;

}  // namespace

void MultiplyScreen(float factor) {
  glBlendFunc(GL_ZERO, GL_SRC_COLOR);
  glColor3f(factor, factor, factor);
  glBegin(GL_QUADS);
  glVertex2f(-kCoverHalfWidth, kCoverHalfHeight);
  glVertex2f(-kCoverHalfWidth, -kCoverHalfHeight);
  glVertex2f(kCoverHalfWidth, -kCoverHalfHeight);
  glVertex2f(kCoverHalfWidth, kCoverHalfHeight);
  glEnd();
}
