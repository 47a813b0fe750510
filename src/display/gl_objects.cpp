#include "display/gl_objects.h"

#include "platform/gl.h"
#include "platform/gl_context.h"

namespace {

using IsObject = GLboolean(GLAPIENTRY*)(GLuint name);
using MakeNames = void(GLAPIENTRY*)(GLsizei count, GLuint* names);
using MakeList = GLuint(GLAPIENTRY*)(GLsizei range);
using DropList = void(GLAPIENTRY*)(GLuint first, GLsizei range);

template <typename Function>
Function Driver(const char* name) {
  return reinterpret_cast<Function>(platform::GetDriverProcAddress(name));
}

// How many of the names below `next` (the one the driver would give out now)
// name a live object.
int CountBelow(GLuint next, IsObject isObject) {
  int alive = 0;
  for (GLuint name = 1; name < next; ++name) alive += isObject(name) == GL_TRUE ? 1 : 0;
  return alive;
}

// Objects made by glGen<Kind>s: the driver hands out names above every one in
// use, so asking for one (and giving it back) bounds the names to ask about.
int CountGenerated(const char* gen, const char* drop, const char* is) {
  const auto make = Driver<MakeNames>(gen);
  const auto give = Driver<MakeNames>(drop);
  const auto isObject = Driver<IsObject>(is);
  if (make == nullptr || give == nullptr || isObject == nullptr) return -1;
  GLuint next = 0;
  make(1, &next);
  give(1, &next);
  return CountBelow(next, isObject);
}

int CountDisplayLists() {
  const auto make = Driver<MakeList>("glGenLists");
  const auto drop = Driver<DropList>("glDeleteLists");
  const auto isList = Driver<IsObject>("glIsList");
  if (make == nullptr || drop == nullptr || isList == nullptr) return -1;
  const GLuint next = make(1);
  if (next == 0) return -1;
  drop(next, 1);
  return CountBelow(next, isList);
}

}  // namespace

GLObjectCounts CountLiveGLObjects() {
  return {CountGenerated("glGenTextures", "glDeleteTextures", "glIsTexture"), CountDisplayLists(),
          CountGenerated("glGenBuffers", "glDeleteBuffers", "glIsBuffer")};
}
