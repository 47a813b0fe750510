// LoadTexture and its two upper layers: the texture object with its wrap and
// filter parameters, and the files opened through XF for the upload.
#include "gfx/texture.h"

#include <utility>

#include "gfx/texture_layers.h"
#include "io/xf.h"

namespace {

// 0: the driver's default (no anisotropic filtering), as the show was made.
GLfloat gAnisotropy = 0.0f;
// The pictures not read whole since TakeUnreadPictures last gave them.
std::vector<std::string> gUnreadPictures;

bool IsMipmapFilter(GLint minFilter) {
  return minFilter == GL_NEAREST_MIPMAP_NEAREST || minFilter == GL_LINEAR_MIPMAP_NEAREST ||
         minFilter == GL_NEAREST_MIPMAP_LINEAR || minFilter == GL_LINEAR_MIPMAP_LINEAR;
}

}  // namespace

void SetTextureAnisotropy(float degree) { gAnisotropy = degree; }

void NoteUnreadPicture(const char* name) { gUnreadPictures.emplace_back(name); }

std::vector<std::string> TakeUnreadPictures() { return std::exchange(gUnreadPictures, {}); }

GLuint CreateTextureObject(GLint wrap, GLint magFilter, GLint minFilter) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  if (gAnisotropy > 1.0f && IsMipmapFilter(minFilter)) {
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, gAnisotropy);
  }
  return id;
}

int LoadTextureFiles(const char* colourFile, const char* alphaFile, int level, int alphaMode,
                     TextureSize* size) {
  const TextureFile colour{XF_Open(colourFile), colourFile};
  if (colour.handle == 0) {
    NoteUnreadPicture(colourFile);
    return 0;
  }
  // An alpha file that isn't there just means no alpha picture.
  const TextureFile alpha{alphaFile != nullptr ? XF_Open(alphaFile) : 0,
                          alphaFile != nullptr ? alphaFile : ""};
  const int result = UploadTexture(colour, alpha, level, alphaMode, size);
  if (alpha.handle != 0) XF_Close(alpha.handle);
  XF_Close(colour.handle);
  return result;
}

GLuint LoadTexture(const char* colourFile, const char* alphaFile, int level, int alphaMode,
                   TextureSize* size, GLint wrap, GLint minFilter, GLint magFilter) {
  const GLuint id = CreateTextureObject(wrap, magFilter, minFilter);
  if (id == 0) return 0;
  const char* usedAlphaFile = alphaMode == kAlphaPicture ? alphaFile : nullptr;
  if (LoadTextureFiles(colourFile, usedAlphaFile, level, alphaMode, size) == 0) {
    // Nobody would ever delete it: a show that reads its data again would
    // leave one more empty texture behind each time.
    glDeleteTextures(1, &id);
    return 0;
  }
  return id;
}
