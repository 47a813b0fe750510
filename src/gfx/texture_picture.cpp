// DecodeTexturePicture and what it needs: the colour picture decoded to RGB with
// the gamma applied, the alpha channel from a one-component alpha picture or made
// from the colour by the AlphaMode formulas, and the `gamma` option.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <new>

#include "base/options.h"
#include "gfx/jpeg_reader.h"
#include "gfx/texture_layers.h"

namespace {

// The colour that kAlphaKeyColour makes transparent. Nothing in the show changes it.
constexpr std::array<int, 3> KeyColour = {0, 0, 0};

// What kAlphaCallback asks for each pixel's alpha. The show's only one is opaque.
using AlphaCallbackFunction = uint8_t (*)(int red, int green, int blue);
uint8_t OpaqueAlpha(int, int, int) { return 255; }
constexpr AlphaCallbackFunction AlphaCallback = OpaqueAlpha;

// The gamma of every decode; the `gamma` option replaces it when it holds a
// positive number.
double gGamma = 1.0;
// A bad `gamma` value is read on every decode but reported only the first time.
bool gBadGammaReported = false;

uint8_t AtMost255(int value) { return static_cast<uint8_t>(std::min(value, 255)); }

bool IsKeyColour(int red, int green, int blue) {
  return red == KeyColour[0] && green == KeyColour[1] && blue == KeyColour[2];
}

// The alpha picture's bytes when it decodes as one component of exactly
// `width` x `height`; null (no alpha picture) otherwise.
PixelBuffer ReadAlphaPicture(TextureFile alpha, int width, int height) {
  if (alpha.handle == 0) return nullptr;
  JpegReader reader(alpha.handle, alpha.name);
  if (!reader.Start(false, gGamma)) return nullptr;
  if (reader.Components() != 1 || reader.Width() != width || reader.Height() != height) {
    return nullptr;
  }
  PixelBuffer pixels = AllocatePixels(reader.ByteCount());
  if (!pixels || !reader.ReadRows(pixels.get())) return nullptr;
  return pixels;
}

// The colour pixels with one more byte each: the alpha picture's byte when there
// is one, else what `alphaMode` makes of the colour.
PixelBuffer AddAlphaChannel(const uint8_t* colour, int components, size_t pixelCount,
                            const uint8_t* alpha, int alphaMode) {
  const int outComponents = components + 1;
  PixelBuffer merged = AllocatePixels(pixelCount * outComponents);
  if (!merged) return nullptr;
  const uint8_t* in = colour;
  uint8_t* out = merged.get();
  for (size_t i = 0; i < pixelCount; ++i, in += components, out += outComponents) {
    std::copy_n(in, components, out);
    out[components] = alpha != nullptr ? alpha[i] : AlphaFromColour(alphaMode, in[0], in[1], in[2]);
  }
  return merged;
}

}  // namespace

PixelBuffer AllocatePixels(size_t bytes) { return PixelBuffer(new (std::nothrow) uint8_t[bytes]); }

uint8_t AlphaFromColour(int alphaMode, int red, int green, int blue) {
  // Formed in full int width, then clamped: 148 grey squares to 65712, not 176.
  const int sum = red + green + blue;
  const int squares = red * red + green * green + blue * blue;
  switch (alphaMode) {
    case kAlphaCallback: return AlphaCallback(red, green, blue);
    case kAlphaKeyColour: return IsKeyColour(red, green, blue) ? 0 : 255;
    case kAlphaSum: return AtMost255(sum);
    case kAlphaHalfSum: return AtMost255(sum / 2);
    case kAlphaMean: return AtMost255(sum / 3);
    case kAlphaSquares: return AtMost255(squares);
    case kAlphaHalfSquares: return AtMost255(squares / 2);
    case kAlphaThirdSquares: return AtMost255(squares / 3);
    case kAlphaQuarterSquares: return AtMost255(squares / 4);
    case kAlphaRootSquares: return AtMost255(static_cast<int>(std::sqrt(static_cast<double>(squares))));
    default: return 255;  // no formula: opaque, as for a rejected alpha picture
  }
}

void ReadGammaOption() {
  const int index = FindOption("gamma", 1);
  if (index == 0) return;
  const char* text = GetArgument(index + 1);
  double value = 0.0;
  if (text != nullptr && std::sscanf(text, "%lf", &value) == 1 && std::isfinite(value) &&
      value > 0.0) {
    gGamma = value;
    return;
  }
  if (gBadGammaReported) return;
  gBadGammaReported = true;
  std::fprintf(stderr, "LoadTexture: gamma '%s' is not a positive number; keeping %g\n",
               text != nullptr ? text : "", gGamma);
}

double TextureGamma() { return gGamma; }

void ResetTextureGamma() {
  gGamma = 1.0;
  gBadGammaReported = false;
}

void ApplyGamma(double gamma, uint8_t* bytes, size_t count) {
  if (gamma == 1.0) return;  // leaves every byte exactly as decoded
  std::array<uint8_t, 256> table;
  for (int v = 0; v < 256; ++v) {
    table[v] = static_cast<uint8_t>(std::lround(255.0 * std::pow(v / 255.0, 1.0 / gamma)));
  }
  for (size_t i = 0; i < count; ++i) bytes[i] = table[bytes[i]];
}

PixelBuffer DecodeTexturePicture(TextureFile colour, TextureFile alpha, int alphaMode,
                                 TextureSize* decoded) {
  ReadGammaOption();
  JpegReader reader(colour.handle, colour.name);
  if (!reader.Start(true, gGamma)) return nullptr;
  const int width = reader.Width();
  const int height = reader.Height();
  const int components = reader.Components();
  const PixelBuffer alphaPixels = ReadAlphaPicture(alpha, width, height);

  PixelBuffer pixels = AllocatePixels(reader.ByteCount());
  if (!pixels || !reader.ReadRows(pixels.get())) return nullptr;
  ApplyGamma(gGamma, pixels.get(), reader.ByteCount());
  if (alphaPixels == nullptr && alphaMode == kAlphaNone) {
    *decoded = {width, height, components * 8};
    return pixels;
  }
  const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
  PixelBuffer merged = AddAlphaChannel(pixels.get(), components, pixelCount, alphaPixels.get(),
                                       alphaMode);
  if (!merged) return nullptr;
  *decoded = {width, height, (components + 1) * 8};
  return merged;
}
