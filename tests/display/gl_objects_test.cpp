// Counting the OpenGL objects alive: textures, display lists and buffers made
// and deleted here show in the counts one for one, whatever names the driver
// gave them.
#include <gtest/gtest.h>

#include "display/gl_objects.h"
#include "platform/gl_context.h"
#include "support/gl_test_context.h"

namespace {

using GLObjectsTest = GLTest;

using MakeBuffers = void(GLAPIENTRY*)(GLsizei count, GLuint* names);
using BindBuffer = void(GLAPIENTRY*)(GLenum target, GLuint name);

// Counts are compared as differences from `before`, so objects the fixture or driver already holds
// do not matter, only those this test makes and deletes.
TEST_F(GLObjectsTest, CountsWhatIsMadeAndNoLongerWhatIsDeleted) {
  const GLObjectCounts before = CountLiveGLObjects();
  ASSERT_GE(before.textures, 0);
  ASSERT_GE(before.displayLists, 0);
  ASSERT_GE(before.buffers, 0);

  GLuint textures[3] = {};
  glGenTextures(3, textures);
  // In legacy OpenGL a generated texture name becomes an object only when first bound, so each of
  // the three is bound once.
  for (const GLuint texture : textures) glBindTexture(GL_TEXTURE_2D, texture);
  const GLuint lists = glGenLists(2);
  // An empty list compiled with glNewList and glEndList is enough for the name to exist as a list.
  for (GLuint list = lists; list < lists + 2; ++list) {
    glNewList(list, GL_COMPILE);
    glEndList();
  }
  const auto genBuffers = reinterpret_cast<MakeBuffers>(platform::GetDriverProcAddress("glGenBuffers"));
  const auto bindBuffer = reinterpret_cast<BindBuffer>(platform::GetDriverProcAddress("glBindBuffer"));
  const auto deleteBuffers = reinterpret_cast<MakeBuffers>(platform::GetDriverProcAddress("glDeleteBuffers"));
  ASSERT_NE(genBuffers, nullptr);
  GLuint buffer = 0;
  genBuffers(1, &buffer);
  // Binding makes the buffer object exist, and binding 0 afterwards leaves no buffer bound for
  // later GL calls.
  bindBuffer(GL_ARRAY_BUFFER, buffer);
  bindBuffer(GL_ARRAY_BUFFER, 0);

  const GLObjectCounts made = CountLiveGLObjects();
  EXPECT_EQ(made.textures, before.textures + 3);
  EXPECT_EQ(made.displayLists, before.displayLists + 2);
  EXPECT_EQ(made.buffers, before.buffers + 1);

  // Only two of the three textures are deleted, so the expected count of one extra shows that
  // deletions are counted one for one.
  glDeleteTextures(2, textures);
  glDeleteLists(lists, 2);
  deleteBuffers(1, &buffer);
  const GLObjectCounts after = CountLiveGLObjects();
  EXPECT_EQ(after.textures, before.textures + 1);
  EXPECT_EQ(after.displayLists, before.displayLists);
  EXPECT_EQ(after.buffers, before.buffers);
  // The last texture is deleted so nothing outlives the test, and glGetError then confirms that
  // none of the calls above raised a GL error.
  glDeleteTextures(1, textures + 2);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
