// Fuzz target for the texture loader's picture path without OpenGL: the input is
// a JPEG file read through XF as colour picture and as alpha picture, with an
// alpha mode taken from its length; the decoded picture is then fitted to a
// small maximum, resampled and halved down to one pixel as for a mipmap chain.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/jpeg_reader.h"
#include "gfx/texture_layers.h"
#include "io/xf.h"
#include "support/scratch_folder.h"
#include "writers/whole_file.h"

namespace {

constexpr char kFileName[] = "input.jpg";
// Larger pictures only cost time: the loader handles them the same way.
constexpr size_t kMaxPixels = size_t{1} << 22;
constexpr int kMaxTextureSize = 256;

bool SmallEnough(int handle) {
  JpegReader probe(handle, kFileName);
  const bool small = probe.Start(true, 1.0) &&
                     static_cast<size_t>(probe.Width()) * static_cast<size_t>(probe.Height()) <= kMaxPixels;
  XF_Seek(handle, 0);
  return small;
}

// Fits, resamples and halves the picture as an upload would, without GL.
void ReduceLikeAnUpload(const uint8_t* pixels, const TextureSize& decoded) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder folder("jpeg", ScratchFolder::kOnXfSearchPath);
  SetMaxTextureSize(kMaxTextureSize);
  std::string error;
  if (!WriteWholeFile(folder.Path() / kFileName, std::vector<uint8_t>(data, data + size), &error)) return 0;
  const TextureFile colour{XF_Open(kFileName), kFileName};
  const TextureFile alpha{XF_Open(kFileName), kFileName};
  if (colour.handle != 0 && alpha.handle != 0 && SmallEnough(colour.handle)) {
    const int alphaMode = static_cast<int>(size % 13) - 3;  // -3 to 9
    TextureSize decoded{};
    const PixelBuffer pixels = DecodeTexturePicture(colour, alpha, alphaMode, &decoded);
    if (pixels) ReduceLikeAnUpload(pixels.get(), decoded);
  }
  XF_Close(alpha.handle);
  XF_Close(colour.handle);
  return 0;
}
