/*
 * SetUp opens a headless context for each test and TearDown drops it; the pixel and matrix reads
 * query that context, so they only work between the two.
 */
#include "support/gl_test_context.h"

void GLTest::SetUp() {
  gl_ = std::make_unique<platform::HeadlessGL>(kWidth, kHeight);
  ASSERT_TRUE(gl_->Ok()) << gl_->Error();
  glViewport(0, 0, kWidth, kHeight);
  glReadBuffer(GL_BACK);
}

void GLTest::TearDown() { gl_.reset(); }

std::array<unsigned char, 4> GLTest::ReadPixel(int x, int y) const {
  std::array<unsigned char, 4> rgba{};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

std::array<float, 16> GLTest::ReadMatrix(GLenum mode) const {
  std::array<float, 16> m{};
  glGetFloatv(mode, m.data());
  return m;
}
