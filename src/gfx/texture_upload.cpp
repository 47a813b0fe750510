// UploadTexture and the steps after decoding: fitting to power-of-two sizes within
// the driver's maximum, nearest-pixel resampling, and one level or a whole mipmap
// chain halved by averaging or decimation.
#include <algorithm>

#include "gfx/texture_layers.h"

namespace {

// GL_MAX_TEXTURE_SIZE, asked once by the first upload and kept for the run.
int gMaxTextureSize = 0;

// The highest power of two that FitTextureSize tries: 2^23.
constexpr int kLargestPowerOfTwoExponent = 23;

// Sets pack and unpack alignment to 1 (our rows have no padding) for as long as
// it lives, then puts back what the caller had.
class ByteAlignedRows {
 public:
  ByteAlignedRows() {
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack_);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  }
  ~ByteAlignedRows() {
    glPixelStorei(GL_PACK_ALIGNMENT, pack_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack_);
  }
  ByteAlignedRows(const ByteAlignedRows&) = delete;
  ByteAlignedRows& operator=(const ByteAlignedRows&) = delete;

 private:
  GLint pack_ = 4;
  GLint unpack_ = 4;
};

GLenum PixelFormat(int components) {
  switch (components) {
    case 1: return GL_LUMINANCE;
    case 2: return GL_LUMINANCE_ALPHA;
    case 3: return GL_RGB;
    default: return GL_RGBA;
  }
}

// The internal format is the component count itself, as OpenGL 1.0 took it.
void UploadLevel(int level, int components, int width, int height, GLenum format,
                 const uint8_t* pixels) {
  glTexImage2D(GL_TEXTURE_2D, level, components, width, height, 0, format, GL_UNSIGNED_BYTE,
               pixels);
}

size_t ByteCount(int width, int height, int components) {
  return static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(components);
}

// The common case of HalvePicture, averaging 2 x 2 blocks, with the component
// count fixed so that the inner loop has no branches. Each output byte lies at or
// before the first input byte it reads, so the target may be the source.
template <int kComponents>
void AverageBlocks(int outWidth, int outHeight, size_t stride, const uint8_t* source, uint8_t* target) {
  uint8_t* out = target;
  for (int y = 0; y < outHeight; ++y) {
    const uint8_t* top = source + static_cast<size_t>(y) * 2 * stride;
    const uint8_t* bottom = top + stride;
    for (int x = 0; x < outWidth; ++x, top += 2 * kComponents, bottom += 2 * kComponents) {
      for (int c = 0; c < kComponents; ++c) {
        *out++ = static_cast<uint8_t>((top[c] + top[c + kComponents] + bottom[c] + bottom[c + kComponents]) >> 2);
      }
    }
  }
}

// AverageBlocks for 1 to 4 components; false for other counts.
bool AverageBlocksOf(int components, int outWidth, int outHeight, size_t stride, const uint8_t* source,
                     uint8_t* target) {
  switch (components) {
    case 1: AverageBlocks<1>(outWidth, outHeight, stride, source, target); return true;
    case 2: AverageBlocks<2>(outWidth, outHeight, stride, source, target); return true;
    case 3: AverageBlocks<3>(outWidth, outHeight, stride, source, target); return true;
    case 4: AverageBlocks<4>(outWidth, outHeight, stride, source, target); return true;
    default: return false;
  }
}

}  // namespace

int MaxTextureSize() { return gMaxTextureSize; }

void SetMaxTextureSize(int size) { gMaxTextureSize = size; }

int FitTextureSize(int n) {
  if (n > gMaxTextureSize) return gMaxTextureSize;
  for (int exponent = 0; exponent <= kLargestPowerOfTwoExponent; ++exponent) {
    if ((1 << exponent) >= n) return 1 << exponent;
  }
  return gMaxTextureSize;
}

void ResampleNearest(int components, const uint8_t* source, int width, int height,
                     uint8_t* target, int newWidth, int newHeight) {
  const float fx = static_cast<float>(width) / static_cast<float>(newWidth);
  const float fy = static_cast<float>(height) / static_cast<float>(newHeight);
  const size_t stride = static_cast<size_t>(width) * components;
  uint8_t* out = target;
  for (int y = 0; y < newHeight; ++y) {
    const int sy = static_cast<int>(static_cast<float>(y) * fy);
    const uint8_t* row = source + static_cast<size_t>(sy) * stride;
    for (int x = 0; x < newWidth; ++x, out += components) {
      const int sx = static_cast<int>(static_cast<float>(x) * fx);
      std::copy_n(row + static_cast<size_t>(sx) * components, components, out);
    }
  }
}

int HalvePicture(int components, int width, int height, const uint8_t* source, uint8_t* target,
                 bool average) {
  if (width < 1 || height < 1 || (width == 1 && height == 1)) return 0;
  const int outWidth = std::max(width / 2, 1);
  const int outHeight = std::max(height / 2, 1);
  const size_t stride = static_cast<size_t>(width) * components;
  const bool blocks = width > 1 && height > 1;
  if (average && blocks && AverageBlocksOf(components, outWidth, outHeight, stride, source, target)) return 1;
  // From the first of the pixels that make one output pixel to its neighbours;
  // 0 along an axis that is already 1 pixel long.
  const size_t across = width > 1 ? components : 0;
  const size_t down = height > 1 ? stride : 0;
  const bool fourPixels = across != 0 && down != 0;
  uint8_t* out = target;
  // Each output byte lies at or before the first input byte it reads, so the
  // target may be the source.
  for (int y = 0; y < outHeight; ++y) {
    const uint8_t* in = source + static_cast<size_t>(y) * 2 * down;
    for (int x = 0; x < outWidth; ++x, in += 2 * across) {
      for (int c = 0; c < components; ++c) {
        const uint8_t* p = in + c;
        if (!average) {
          *out++ = p[0];
        } else if (fourPixels) {
          *out++ = static_cast<uint8_t>((p[0] + p[across] + p[down] + p[across + down]) >> 2);
        } else {
          *out++ = static_cast<uint8_t>((p[0] + p[across + down]) >> 1);
        }
      }
    }
  }
  return 1;
}

bool UploadMipmapChain(int components, int width, int height, GLenum format,
                       const uint8_t* pixels, bool average) {
  // One work buffer holds every reduced level in turn, halved in place.
  PixelBuffer work = AllocatePixels(ByteCount(std::max(width / 2, 1), std::max(height / 2, 1), components));
  if (!work) return false;
  UploadLevel(0, components, width, height, format, pixels);
  int level = 1;
  for (const uint8_t* source = pixels;
       HalvePicture(components, width, height, source, work.get(), average) != 0;
       source = work.get()) {
    width = std::max(width / 2, 1);
    height = std::max(height / 2, 1);
    UploadLevel(level++, components, width, height, format, work.get());
  }
  return true;
}

int UploadTexture(TextureFile colour, TextureFile alpha, int level, int alphaMode,
                  TextureSize* size) {
  TextureSize decoded{};
  PixelBuffer pixels = DecodeTexturePicture(colour, alpha, alphaMode, &decoded);
  if (!pixels) return 0;
  const int components = decoded.bitsPerPixel / 8;
  if (gMaxTextureSize == 0) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &gMaxTextureSize);

  const int width = FitTextureSize(decoded.width);
  const int height = FitTextureSize(decoded.height);
  if (width != decoded.width || height != decoded.height) {
    PixelBuffer fitted = AllocatePixels(ByteCount(width, height, components));
    if (!fitted) return 0;
    ResampleNearest(components, pixels.get(), decoded.width, decoded.height, fitted.get(), width,
                    height);
    pixels = std::move(fitted);
  }
  if (size != nullptr) *size = {width, height, decoded.bitsPerPixel};

  const ByteAlignedRows alignment;
  const GLenum format = PixelFormat(components);
  if (level == kMipmapAverage || level == kMipmapDecimate) {
    return UploadMipmapChain(components, width, height, format, pixels.get(),
                             level == kMipmapAverage) ? 1 : 0;
  }
  UploadLevel(level, components, width, height, format, pixels.get());
  return 1;
}
