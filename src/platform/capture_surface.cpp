// The offscreen driver chosen through SDL's environment, and glReadPixels with
// the rows turned top first.
#include "platform/capture_surface.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/gl.h"
#include "platform/window.h"

namespace platform {

bool StartOffscreenVideo(const char** why) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  switch (StartVideo(why)) {
    case VideoKind::kOffscreen:
      return true;
    case VideoKind::kDesktop:
      *why = "the video system already runs on a desktop driver";
      return false;
    case VideoKind::kNone:
      break;
  }
  return false;
}

void ReadPicture(int width, int height, uint8_t* rgba) {
  // The offscreen driver's surface has one buffer, which is the read-back's
  // default; OpenGL gives the rows bottom first.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  const size_t stride = static_cast<size_t>(width) * 4;
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(rgba + top * stride, rgba + (top + 1) * stride, rgba + bottom * stride);
  }
}

}  // namespace platform
