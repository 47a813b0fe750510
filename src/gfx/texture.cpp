// Placeholder until the JPEG loader lands: no picture loads.
#include "gfx/texture.h"

GLuint LoadTexture(const char*, const char*, int, int, TextureSize*, GLint, GLint, GLint) {
  return 0;
}
