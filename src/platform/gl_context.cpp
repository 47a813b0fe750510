/*
 * Implements the window's OpenGL side on SDL. A pixel format is fixed when an SDL window is
 * created, so changing it recreates the SDL window in place. Contexts, the current binding, swaps,
 * vsync and entry-point lookup are thin SDL calls. RequestContextKind sets SDL's context
 * attributes from the selected renderer and must run before CreateGLContext, since SDL applies
 * them to contexts created afterwards.
 */
#include "platform/gl_context.h"

#include "platform/sdl_window.h"

namespace platform {
namespace {

// Only these three fields decide whether the window must be recreated.
bool SameFormat(const PixelFormat& a, const PixelFormat& b) {
  return a.doubleBuffer == b.doubleBuffer && a.colourBits == b.colourBits &&
         a.depthBits == b.depthBits;
}

// The surface format is fixed when an SDL window is created, so a new format
// takes a new SDL window in the same place.
bool RecreateWindow(Window* window, const PixelFormat& format) {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  SDL_GetWindowPosition(window->sdl, &x, &y);
  SDL_GetWindowSize(window->sdl, &width, &height);
  // Of the old window's flags, only borderless and hidden are passed on to the replacement.
  const Uint32 kept = SDL_GetWindowFlags(window->sdl) & (SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  SDL_Window* replacement =
      CreateSdlWindow(SDL_GetWindowTitle(window->sdl), x, y, width, height, kept, format);
  if (replacement == nullptr) return false;
  if (window->icon != nullptr) SDL_SetWindowIcon(replacement, window->icon);
  const bool shown = (kept & SDL_WINDOW_HIDDEN) == 0;
  // The old window is destroyed only after the replacement exists, so a failure above leaves the
  // window as it was.
  SDL_DestroyWindow(window->sdl);
  window->sdl = replacement;
  window->pixelFormat = format;
  if (shown) ShowAppWindow(window);
  return true;
}

int Attribute(SDL_GLattr attribute) {
  int value = 0;
  SDL_GL_GetAttribute(attribute, &value);
  return value;
}

}  // namespace

bool SetPixelFormat(Window* window, const PixelFormat& format) {
  return SameFormat(window->pixelFormat, format) || RecreateWindow(window, format);
}

GLContext CreateGLContext(Window* window) { return SDL_GL_CreateContext(window->sdl); }

bool MakeCurrent(Window* window, GLContext context) {
  // A null window passes a null SDL window, which together with a null context unbinds.
  return SDL_GL_MakeCurrent(window != nullptr ? window->sdl : nullptr, context) == 0;
}

void DeleteGLContext(GLContext context) { SDL_GL_DeleteContext(context); }

PixelFormat DescribePixelFormat() {
  PixelFormat format;
  format.doubleBuffer = Attribute(SDL_GL_DOUBLEBUFFER) != 0;
  // Alpha is not counted: 8-bit red, green and blue give 24.
  format.colourBits =
      Attribute(SDL_GL_RED_SIZE) + Attribute(SDL_GL_GREEN_SIZE) + Attribute(SDL_GL_BLUE_SIZE);
  format.depthBits = Attribute(SDL_GL_DEPTH_SIZE);
  return format;
}

void EnableVsync() {
  // SDL takes -1 as adaptive vsync; when that is refused, plain vsync (1) is tried, and a second
  // failure is ignored.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
}

void SwapBuffers(Window* window) { SDL_GL_SwapWindow(window->sdl); }

bool SwapShowsPicture() { return true; }

int FramesShownLater() { return 0; }

void* GetDriverProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

void RequestContextKind() {
  if (SelectedGLRenderer() == GLRenderer::kLayer) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    // SDL's own default version: any compatibility context will do.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  }
}

}  // namespace platform
