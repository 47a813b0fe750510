// The canvas's WebGL 2 context. The browser shows what was drawn when the
// frame's callback returns, so a swap has nothing to do, and frames come at
// the screen's refresh by themselves. The drawing buffer is kept between
// frames, because the show draws each picture over the last one.
#include <emscripten/html5.h>

#include "platform/gl_context.h"

namespace platform {

namespace {

constexpr const char* kCanvas = "#canvas";

// The surface the context is made with: WebGL gives 8 bits a colour.
constexpr PixelFormat kCanvasFormat{true, 24, 24};

}  // namespace

bool SetPixelFormat(Window*, const PixelFormat&) { return true; }

GLContext CreateGLContext(Window*) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.preserveDrawingBuffer = EM_TRUE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) return nullptr;
  return reinterpret_cast<GLContext>(context);
}

bool MakeCurrent(Window*, GLContext context) {
  const auto handle = static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context));
  return emscripten_webgl_make_context_current(handle) == EMSCRIPTEN_RESULT_SUCCESS;
}

void DeleteGLContext(GLContext context) {
  if (context == nullptr) return;
  emscripten_webgl_destroy_context(
      static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context)));
}

PixelFormat DescribePixelFormat() { return kCanvasFormat; }

void EnableVsync() {}

void SwapBuffers(Window*) {}

bool SwapShowsPicture() { return false; }

int FramesShownLater() { return 2; }

void* GetDriverProcAddress(const char* name) { return emscripten_webgl_get_proc_address(name); }

}  // namespace platform
