// The matrix stacks. A push on a full stack or a pop of the last matrix does
// nothing, as GL 1.1 answers both (with an error nobody here reads).
#include <algorithm>

#include "gl11/entry_points.h"
#include "gl11/unsupported.h"

namespace gl11 {
namespace {

size_t DepthLimit() {
  return state.current.matrixMode == GL_PROJECTION ? kProjectionStackDepth : kModelViewStackDepth;
}

void MultiplyCurrent(const Matrix4& m) {
  // The new matrix is multiplied on the right, so it acts on vertices before what the stack top
  // already held.
  Matrix4& top = CurrentStack().back();
  top = Multiply(top, m);
}

}  // namespace

LayerState state;

// Pops below never remove the last matrix, which the calls here rely on when they use back().
std::vector<Matrix4>& CurrentStack() {
  return state.current.matrixMode == GL_PROJECTION ? state.projection : state.modelView;
}

void GLAPIENTRY glMatrixMode(GLenum mode) {
  // While a list compiles, matrix calls are stored and run against whichever stack is current at
  // replay.
  if (Recorded([mode] { glMatrixMode(mode); })) return;
  // A mode outside the two stacks is reported and leaves the current mode, and so the target
  // stack, unchanged.
  if (mode != GL_MODELVIEW && mode != GL_PROJECTION) {
    ReportUnsupported("glMatrixMode", mode);
    return;
  }
  state.current.matrixMode = mode;
}

void GLAPIENTRY glLoadIdentity() {
  if (Recorded([] { glLoadIdentity(); })) return;
  CurrentStack().back() = Identity();
}

void GLAPIENTRY glPushMatrix() {
  if (Recorded([] { glPushMatrix(); })) return;
  std::vector<Matrix4>& stack = CurrentStack();
  // The pushed copy duplicates the top, so later changes alter only the new top.
  if (stack.size() < DepthLimit()) stack.push_back(stack.back());
}

void GLAPIENTRY glPopMatrix() {
  if (Recorded([] { glPopMatrix(); })) return;
  std::vector<Matrix4>& stack = CurrentStack();
  if (stack.size() > 1) stack.pop_back();
}

void GLAPIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  if (Recorded([=] { glTranslatef(x, y, z); })) return;
  MultiplyCurrent(Translation(x, y, z));
}

void GLAPIENTRY glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  if (Recorded([=] { glRotatef(angle, x, y, z); })) return;
  MultiplyCurrent(Rotation(angle, x, y, z));
}

void GLAPIENTRY glScalef(GLfloat x, GLfloat y, GLfloat z) {
  if (Recorded([=] { glScalef(x, y, z); })) return;
  MultiplyCurrent(Scaling(x, y, z));
}

void GLAPIENTRY glMultMatrixf(const GLfloat* m) {
  Matrix4 matrix;
  std::copy(m, m + 16, matrix.begin());
  // The closure holds its own copy of the 16 values, so replay never reads `m` again, and it calls
  // MultiplyCurrent directly.
  if (Recorded([matrix] { MultiplyCurrent(matrix); })) return;
  MultiplyCurrent(matrix);
}

void GLAPIENTRY glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near, GLdouble far) {
  if (Recorded([=] { glOrtho(left, right, bottom, top, near, far); })) return;
  MultiplyCurrent(Orthographic(left, right, bottom, top, near, far));
}

void GLAPIENTRY glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near, GLdouble far) {
  if (Recorded([=] { glFrustum(left, right, bottom, top, near, far); })) return;
  MultiplyCurrent(FrustumMatrix(left, right, bottom, top, near, far));
}

}  // namespace gl11
