/*
 * Builds a hidden SDL window with a double-buffered context that has a 24-bit depth buffer, and
 * makes that context current. The destructor unbinds and frees both, and shuts the video subsystem
 * down only when construction succeeded.
 */
#include "platform/headless_gl.h"

#include <SDL.h>

#include "platform/sdl_window.h"

namespace platform {

HeadlessGL::HeadlessGL(int width, int height, GLRenderer renderer) : width_(width), height_(height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("SDL video: ") + SDL_GetError();
    return;
  }
  // RequestContextKind reads the global selection, so it is switched to `renderer` just for that
  // call and then put back, leaving the program's choice untouched.
  const GLRenderer selected = SelectedGLRenderer();
  SelectGLRenderer(renderer);
  RequestContextKind();
  SelectGLRenderer(selected);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("Vantaris Tessary", SDL_WINDOWPOS_UNDEFINED,
                                        SDL_WINDOWPOS_UNDEFINED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    error_ = std::string("SDL window: ") + SDL_GetError();
    // Each failure undoes what was made so far and leaves context_ null, which Ok() and the
    // destructor rely on.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    error_ = std::string("GL context: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  SDL_GL_MakeCurrent(window, context);
  window_ = window;
  context_ = context;
}

HeadlessGL::~HeadlessGL() {
  if (context_ == nullptr) return;
  SDL_GL_MakeCurrent(nullptr, nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void HeadlessGL::Swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

}  // namespace platform
