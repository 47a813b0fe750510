// A call or value outside the layer's subset is said once on standard error,
// naming it, however often it comes; nothing is drawn for it in silence.
#include <gtest/gtest.h>

#include <string>

#include "gl11/gl11.h"
#include "platform/gl.h"
#include "platform/gl_context.h"
#include "platform/headless_gl.h"

namespace {

size_t Count(const std::string& text, const std::string& word) {
  size_t count = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

TEST(LayerOutsideItsSubset, ReportsEachUnknownCallOnceByName) {
  platform::HeadlessGL context(32, 32, platform::GLRenderer::kLayer);
  ASSERT_TRUE(context.Ok()) << context.Error();
  std::string error;
  ASSERT_TRUE(gl11::Start(platform::GetDriverProcAddress, &error)) << error;
  const char* missing = "";
  ASSERT_TRUE(platform::InstallGLEntryPoints(gl11::EntryPoint, &missing)) << missing;
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) {
    glEnable(GL_NORMALIZE);             // 0x0BA1
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);  // 0x0BE2
    glEnable(GL_BLEND);                 // inside the subset: no word
  }
  const std::string said = testing::internal::GetCapturedStderr();
  gl11::Stop();
  platform::RestoreDriverGLEntryPoints();
  EXPECT_EQ(Count(said, "glEnable(0x0BA1)"), 1u) << said;
  EXPECT_EQ(Count(said, "glTexEnvi(0x0BE2)"), 1u) << said;
  EXPECT_EQ(Count(said, "\n"), 2u) << said;
}

}  // namespace
