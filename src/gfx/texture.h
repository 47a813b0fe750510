// LoadTexture: the one way the show makes textures. A JPEG picture read through
// XF becomes an OpenGL 2D texture, with an alpha channel from a second,
// one-component picture or synthesised from the colour, fitted to power-of-two
// sizes within the driver's maximum, as one level or a whole mipmap chain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl.h"

// Size of the uploaded level 0 (after fitting) and its bits per pixel (24 or 32).
struct TextureSize {
  int32_t width;
  int32_t height;
  int32_t bitsPerPixel;
};

// How the alpha channel is made (S = R^2 + G^2 + B^2, divisions truncate).
enum AlphaMode : int {
  kAlphaCallback = -3,    // AlphaCallback(R, G, B)
  kAlphaPicture = -2,     // the alpha picture's byte
  kAlphaNone = -1,        // RGB, no alpha channel
  kAlphaKeyColour = 0,    // 0 for exactly KeyColour (black), else 255
  kAlphaSum = 1,          // min(R + G + B, 255)
  kAlphaHalfSum = 2,      // min((R + G + B) / 2, 255)
  kAlphaMean = 3,         // (R + G + B) / 3
  kAlphaSquares = 4,      // min(S, 255)
  kAlphaHalfSquares = 5,  // min(S / 2, 255)
  kAlphaThirdSquares = 6, // min(S / 3, 255)
  kAlphaQuarterSquares = 7, // min(S / 4, 255)
  kAlphaRootSquares = 8,  // min(floor(sqrt(S)), 255)
};

// Mipmap choices for `level`: 0 or more uploads one level with that number.
constexpr int kMipmapAverage = -1;   // whole chain by 2 x 2 averaging
constexpr int kMipmapDecimate = -2;  // whole chain by taking every second pixel

// Returns the texture name, or 0 when the picture could not be loaded (the
// texture name made for it is deleted again). The new texture is left bound to
// GL_TEXTURE_2D. `alphaFile` is used only with
// kAlphaPicture; `size` may be null.
GLuint LoadTexture(const char* colourFile, const char* alphaFile, int level, int alphaMode,
                   TextureSize* size, GLint wrap, GLint minFilter, GLint magFilter);

// The anisotropic filtering that LoadTexture gives every mipmapped texture from
// now on (the degree, as GL_TEXTURE_MAX_ANISOTROPY_EXT takes it); 1 or less for
// none, as the show was made. The display sets it where the driver has the
// extension.
void SetTextureAnisotropy(float degree);

// The pictures that could not be read whole since the last call, by file name,
// in the order met: a colour picture that is missing or does not decode to its
// end, an alpha picture that is there but does not. A picture read while it is
// being rewritten is one of them: the show's renewals keep the pictures they
// had rather than take it.
std::vector<std::string> TakeUnreadPictures();
