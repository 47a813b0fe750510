// The finished picture read back with glReadPixels, the rows turned top first.
#include <algorithm>

#include "platform/capture_surface.h"
#include "platform/gl.h"

namespace platform {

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
