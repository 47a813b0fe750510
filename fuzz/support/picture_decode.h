// What the picture fuzz targets share: the bytes written as a file in a scratch
// folder on XF's search path, opened as colour picture and as alpha picture,
// decoded by the texture loader as it would for an upload, then fitted to a
// small maximum texture size, resampled and halved down to one pixel as for a
// mipmap chain, without GL. The loader's own limits decide which sizes are
// decoded: nothing is skipped here. The small maximum only keeps the fitting
// and halving cheap, which work the same at any size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/texture_layers.h"
#include "io/xf.h"
#include "support/scratch_folder.h"
#include "writers/whole_file.h"

inline void ReduceLikeAnUpload(const uint8_t* pixels, const TextureSize& decoded) {
  const int components = decoded.bitsPerPixel / 8;
  const int width = FitTextureSize(decoded.width);
  const int height = FitTextureSize(decoded.height);
  PixelBuffer fitted = AllocatePixels(static_cast<size_t>(width) * height * components);
  if (!fitted) return;
  ResampleNearest(components, pixels, decoded.width, decoded.height, fitted.get(), width, height);
  for (int w = width, h = height; HalvePicture(components, w, h, fitted.get(), fitted.get(), true) != 0;
       w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) {
  }
}

inline void DecodeLikeTheLoader(const std::vector<uint8_t>& picture, int alphaMode) {
  static const ScratchFolder folder("jpeg", ScratchFolder::kOnXfSearchPath);
  static constexpr char kFileName[] = "input.jpg";
  constexpr int kMaxTextureSize = 256;
  SetMaxTextureSize(kMaxTextureSize);
  std::string error;
  if (!WriteWholeFile(folder.Path() / kFileName, picture, &error)) return;
  const TextureFile colour{XF_Open(kFileName), kFileName};
  const TextureFile alpha{XF_Open(kFileName), kFileName};
  if (colour.handle != 0 && alpha.handle != 0) {
    TextureSize decoded{};
    const PixelBuffer pixels = DecodeTexturePicture(colour, alpha, alphaMode, &decoded);
    if (pixels) ReduceLikeAnUpload(pixels.get(), decoded);
  }
  XF_Close(alpha.handle);
  XF_Close(colour.handle);
}
