// The layers under LoadTexture, each used by the one above it, and the few
// process-wide values they share (the gamma, the driver's maximum texture size).
// Stages call LoadTexture only; tests, the benchmark and the fuzz target reach
// the layers here.
//
//   LoadTexture -> CreateTextureObject, LoadTextureFiles -> UploadTexture
//     -> DecodeTexturePicture (JPEG, gamma, alpha), FitTextureSize,
//        ResampleNearest, UploadMipmapChain -> HalvePicture
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/texture.h"

// A heap pixel buffer: rows top first, no gaps, one byte per component.
using PixelBuffer = std::unique_ptr<uint8_t[]>;

// `bytes` uninitialised bytes, or null when there is no memory for them.
PixelBuffer AllocatePixels(size_t bytes);

// A picture file opened through XF, with the name that messages about it use.
struct TextureFile {
  int handle = 0;  // 0 = no file
  const char* name = "";
};

// glGenTextures, bind to GL_TEXTURE_2D, then wrap S and T, mag and min filters.
GLuint CreateTextureObject(GLint wrap, GLint magFilter, GLint minFilter);

// Adds `name` to what TakeUnreadPictures (texture.h) gives.
void NoteUnreadPicture(const char* name);

// Opens the files through XF, uploads into the bound texture, closes them.
// `alphaFile` may be null; an alpha file that doesn't open is simply absent.
// 1 on success, 0 when the colour picture could not be loaded.
int LoadTextureFiles(const char* colourFile, const char* alphaFile, int level, int alphaMode,
                     TextureSize* size);

// Decodes, fits to powers of two and uploads one level or a mipmap chain into
// the bound texture. 1 on success, 0 on failure (nothing uploaded).
int UploadTexture(TextureFile colour, TextureFile alpha, int level, int alphaMode,
                  TextureSize* size);

// The colour picture as RGB, or RGBA when an alpha channel is made (every mode
// but kAlphaNone, or whenever the alpha picture was accepted). The alpha picture
// is accepted when it is one-component and of the colour picture's size.
// `decoded` receives the picture's width, height and bits per pixel. Null when
// the colour picture can't be decoded or there is no memory.
PixelBuffer DecodeTexturePicture(TextureFile colour, TextureFile alpha, int alphaMode,
                                 TextureSize* decoded);

// The alpha byte that `alphaMode` makes of one colour; 255 for modes that make
// none from the colour (kAlphaPicture without a picture, unknown modes).
uint8_t AlphaFromColour(int alphaMode, int red, int green, int blue);

// Takes the `gamma` option's value when it is a positive number; otherwise the
// gamma stays as it was (a bad value is reported once per process).
void ReadGammaOption();

// The gamma applied to decoded colour pictures (1.0 until the option sets it).
double TextureGamma();

// Back to gamma 1.0, and a bad gamma value will be reported again.
void ResetTextureGamma();

// Applies `gamma` to `count` bytes in place: 255 * (v / 255) ^ (1 / gamma), rounded.
void ApplyGamma(double gamma, uint8_t* bytes, size_t count);

// The driver's maximum texture size as kept by the loader: 0 until the first
// upload queries GL_MAX_TEXTURE_SIZE. Setting 0 makes the next upload ask again.
int MaxTextureSize();
void SetMaxTextureSize(int size);

// The smallest power of two >= n, or the maximum texture size when n is larger
// than that (or no power up to 2^23 fits).
int FitTextureSize(int n);

// Copies the nearest source pixel to each target pixel (no filtering).
void ResampleNearest(int components, const uint8_t* source, int width, int height,
                     uint8_t* target, int newWidth, int newHeight);

// Uploads level 0 and every halved level down to 1 x 1, by 2 x 2 averaging or by
// taking every second pixel. False (nothing uploaded) when out of memory.
bool UploadMipmapChain(int components, int width, int height, GLenum format,
                       const uint8_t* pixels, bool average);

// Writes the next smaller level of a power-of-two picture to `target` (which may
// be `source`). 1 if there is one, 0 for a 1 x 1 picture (nothing written).
int HalvePicture(int components, int width, int height, const uint8_t* source, uint8_t* target,
                 bool average);
