/*
 * Encodes 8-bit grey, RGB or RGBA pixels to a PNG in memory with libpng. AppendBytes is installed
 * as the write callback with the output vector as its I/O pointer, so every byte libpng emits is
 * appended there. ColourType maps the component count to a colour type and rejects any other
 * count.
 */
#include "writers/png_writer.h"

#include <png.h>

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

int ColourType(int components) {
  switch (components) {
    case 1: return PNG_COLOR_TYPE_GRAY;
    case 3: return PNG_COLOR_TYPE_RGB;
    case 4: return PNG_COLOR_TYPE_RGB_ALPHA;
    default: return -1;
  }
}

}  // namespace

std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, int components) {
  const int colourType = ColourType(components);
  if (pixels == nullptr || width <= 0 || height <= 0 || colourType < 0) return {};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return {};
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> bytes;
  // libpng reports failures by longjmp to here; nothing below owns anything that
  // the jump would leak besides the two structures destroyed on both paths.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  // No flush function is given, since the output only goes to a vector.
  png_set_write_fn(png, &bytes, AppendBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(width) * components;
  // Rows lie stride bytes apart with no padding between them.
  for (int y = 0; y < height; ++y) png_write_row(png, pixels + y * stride);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}
