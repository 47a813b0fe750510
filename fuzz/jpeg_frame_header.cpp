// Structure-aware fuzz target for the texture loader: the input rewrites the
// frame header of one of a few valid pictures (sizes, precision, component
// count, and each component's id, sampling factors and quantisation table),
// which random bytes in a whole file almost never reach past the markers
// before it. The picture is then decoded as jpeg_texture does. Input bytes,
// each field keeping the picture's own value where the input has run out:
//   0      which picture (grey, colour 4:4:4, colour 4:2:0), and the alpha mode
//   1-2    height, big-endian      3-4  width, big-endian
//   5      precision               6    component count
//   7...   three bytes a component: id, sampling factors, table
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "support/picture_decode.h"
#include "writers/jpeg_writer.h"

namespace {

// Smooth pictures of odd sizes, so that partial blocks and MCUs are met.
std::vector<uint8_t> Picture(int width, int height, int components, bool fullChroma) {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < components; ++c) pixels.push_back(static_cast<uint8_t>(x * 7 + y * 3 + c * 50));
    }
  }
  return EncodeJpeg(pixels.data(), width, height, components, {.quality = 75, .fullChroma = fullChroma});
}

const std::vector<std::vector<uint8_t>>& ValidPictures() {
  static const std::vector<std::vector<uint8_t>> pictures = {
      Picture(19, 13, 1, true), Picture(21, 17, 3, true), Picture(37, 23, 3, false)};
  return pictures;
}

// The input's bytes in order; a field past its end keeps the picture's value.
class Fields {
 public:
  Fields(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  template <typename T>
  void Take(T* field, int bytes = 1) {
    if (at_ + bytes > size_) return;
    T value = 0;
    for (int i = 0; i < bytes; ++i) value = static_cast<T>(value << 8 | data_[at_++]);
    *field = value;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::vector<std::vector<uint8_t>>& pictures = ValidPictures();
  std::vector<uint8_t> picture = pictures[data[0] % pictures.size()];
  const int alphaMode = static_cast<int>(data[0] / pictures.size() % 13) - 3;  // -3 to 9
  std::optional<JpegFrameHeader> header = ReadFrameHeader(picture);
  if (!header) return 0;
  Fields fields(data + 1, size - 1);
  fields.Take(&header->height, 2);
  fields.Take(&header->width, 2);
  fields.Take(&header->precision);
  uint8_t count = static_cast<uint8_t>(header->components.size());
  fields.Take(&count);
  header->components.resize(count, header->components.back());
  for (JpegFrameHeader::Component& component : header->components) {
    fields.Take(&component.id);
    fields.Take(&component.sampling);
    fields.Take(&component.table);
  }
  ReplaceFrameHeader(&picture, *header);
  DecodeLikeTheLoader(picture, alphaMode);
  return 0;
}
