// An OpenGL context with no window on screen, for tests, benchmarks and offline
// capture. With SDL_VIDEODRIVER=offscreen this is Mesa's llvmpipe through EGL and
// needs no X server; under a desktop it is a hidden window's context.
#pragma once

#include <string>

#include "platform/gl_context.h"

namespace platform {

class HeadlessGL {
 public:
  // Creates and makes current a context whose default framebuffer is width x
  // height: compatibility profile for the driver, OpenGL ES 3.0 for our layer
  // (which the caller then starts). Check Ok() (or Error()) before drawing.
  HeadlessGL(int width, int height, GLRenderer renderer = GLRenderer::kDriver);
  ~HeadlessGL();
  HeadlessGL(const HeadlessGL&) = delete;
  HeadlessGL& operator=(const HeadlessGL&) = delete;

  bool Ok() const { return context_ != nullptr; }
  const std::string& Error() const { return error_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Presents the back buffer (a no-op for the offscreen driver's single buffer).
  void Swap();

 private:
  int width_;
  int height_;
  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  std::string error_;
};

}  // namespace platform
