// The OpenGL ES 3.0 entry points the layer draws with, fetched through the loader
// the platform hands over (SDL's lookup on the desktop, the browser's WebGL 2
// bindings under Emscripten), never linked: the same code serves both.
#pragma once

#include "platform/gl_api.h"

namespace gl11 {

#define VANTARIS_ES3_CALLS(X)                                                                              \
  X(decltype(&::glEnable), Enable) X(decltype(&::glDisable), Disable)                                     \
  X(decltype(&::glBlendFunc), BlendFunc) X(decltype(&::glDepthMask), DepthMask)                           \
  X(decltype(&::glColorMask), ColorMask) X(decltype(&::glViewport), Viewport)                             \
  X(decltype(&::glClear), Clear) X(decltype(&::glClearColor), ClearColor)                                 \
  X(PFNGLCLEARDEPTHFPROC, ClearDepthf) X(decltype(&::glFinish), Finish)                                   \
  X(decltype(&::glGenTextures), GenTextures) X(decltype(&::glDeleteTextures), DeleteTextures)             \
  X(decltype(&::glBindTexture), BindTexture) X(decltype(&::glTexImage2D), TexImage2D)                     \
  X(decltype(&::glTexParameteri), TexParameteri) X(decltype(&::glTexParameterf), TexParameterf)           \
  X(decltype(&::glPixelStorei), PixelStorei) X(decltype(&::glReadPixels), ReadPixels)                     \
  X(decltype(&::glGetIntegerv), GetIntegerv) X(decltype(&::glGetFloatv), GetFloatv)                       \
  X(decltype(&::glGetString), GetString) X(decltype(&::glGetError), GetError)                             \
  X(decltype(&::glDrawArrays), DrawArrays) X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                       \
  X(PFNGLCREATESHADERPROC, CreateShader) X(PFNGLSHADERSOURCEPROC, ShaderSource)                           \
  X(PFNGLCOMPILESHADERPROC, CompileShader) X(PFNGLGETSHADERIVPROC, GetShaderiv)                           \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog) X(PFNGLDELETESHADERPROC, DeleteShader)                   \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram) X(PFNGLATTACHSHADERPROC, AttachShader)                         \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation) X(PFNGLLINKPROGRAMPROC, LinkProgram)                 \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv) X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                 \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram) X(PFNGLUSEPROGRAMPROC, UseProgram)                             \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation) X(PFNGLUNIFORM1IPROC, Uniform1i)                     \
  X(PFNGLUNIFORM2IPROC, Uniform2i) X(PFNGLUNIFORM1FPROC, Uniform1f) X(PFNGLUNIFORM2FVPROC, Uniform2fv) X(PFNGLUNIFORM3FVPROC, Uniform3fv)    \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv) X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                       \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv) X(PFNGLGENBUFFERSPROC, GenBuffers)                       \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers) X(PFNGLBINDBUFFERPROC, BindBuffer)                             \
  X(PFNGLBUFFERDATAPROC, BufferData) X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                         \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays) X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)         \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                            \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)

struct Es3Calls {
#define VANTARIS_ES3_FIELD(type, name) type name = nullptr;
  VANTARIS_ES3_CALLS(VANTARIS_ES3_FIELD)
#undef VANTARIS_ES3_FIELD
};

// The calls the layer was started with.
extern Es3Calls es;

// Fills `es` through `loader`. False, with `missing` naming the first entry point
// the loader does not know, when the context cannot serve the layer.
bool LoadEs3Calls(void* (*loader)(const char* name), const char** missing);

}  // namespace gl11
