/*
 * Encodes grey or RGB pixels to a JPEG in memory with libjpeg, and finds, reads and rewrites the
 * frame header of existing JPEG bytes. FrameSegment walks the markers to the first frame header.
 * ReadFrameHeader parses it, ReplaceFrameHeader writes a header back in its place, and
 * ForgeFrameSize chains the two to change only the stated size.
 */
#include "writers/jpeg_writer.h"

#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>

std::vector<uint8_t> EncodeJpeg(const uint8_t* pixels, int width, int height, int components,
                                const JpegOptions& options) {
  if (pixels == nullptr || width <= 0 || height <= 0 || (components != 1 && components != 3)) {
    return {};
  }
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);

  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates and grows the output buffer itself, and sets buffer and size when
  // compression finishes; the buffer is released with free below.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults are derived from the colour space, so this call comes after it and before the
  // quality and sampling changes, which it would otherwise reset.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  // A factor of 1 on every component keeps chroma at full resolution instead of the default
  // subsampling; this has to happen before jpeg_start_compress.
  if (options.fullChroma && components == 3) {
    for (int c = 0; c < cinfo.num_components; ++c) {
      cinfo.comp_info[c].h_samp_factor = 1;
      cinfo.comp_info[c].v_samp_factor = 1;
    }
  }
  jpeg_start_compress(&cinfo, TRUE);
  const size_t stride = static_cast<size_t>(width) * components;
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg's row type is not const, but jpeg_write_scanlines only reads the row; each call
    // writes one row and advances next_scanline.
    JSAMPROW row = const_cast<JSAMPROW>(pixels + cinfo.next_scanline * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);

  std::vector<uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

namespace {

// Where the frame header's segment begins (its marker) and how long it is,
// marker excluded.
struct Segment {
  size_t at = 0;
  size_t length = 0;
};

std::optional<Segment> FrameSegment(const std::vector<uint8_t>& jpeg) {
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return std::nullopt;
  // Segment by segment from the start-of-image marker: a marker, then a length
  // that counts itself but not the marker.
  size_t at = 2;
  // Needs four bytes for the marker and its length; a byte that is not 0xFF ends the walk with
  // none.
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    const uint8_t marker = jpeg[at + 1];
    // Big-endian: an APP0 segment at offset 2 with length 16 puts the next marker at 2 + 2 + 16 =
    // 20.
    const size_t length = size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
    // In 0xC0 to 0xCF, only the three excluded codes carry segments that are not frame headers.
    const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                              marker != 0xCC;
    if (startOfFrame) {
      // The whole segment must lie inside the file, so the readers below can index it without
      // further checks.
      if (at + 2 + length > jpeg.size()) return std::nullopt;
      return Segment{at, length};
    }
    at += 2 + length;
  }
  return std::nullopt;
}

constexpr size_t kFixedFields = 2 + 1 + 2 + 2 + 1;  // length, precision, height, width, count
constexpr size_t kComponentBytes = 3;

}  // namespace

std::optional<JpegFrameHeader> ReadFrameHeader(const std::vector<uint8_t>& jpeg) {
  const std::optional<Segment> segment = FrameSegment(jpeg);
  if (!segment || segment->length < kFixedFields) return std::nullopt;
  // p points at the length field, so p[2] is the precision and p[7] the component count.
  const uint8_t* p = jpeg.data() + segment->at + 2;
  JpegFrameHeader header;
  header.precision = p[2];
  header.height = static_cast<uint16_t>(p[3] << 8 | p[4]);
  header.width = static_cast<uint16_t>(p[5] << 8 | p[6]);
  // Only components whose three bytes fit the segment are read: a length of 17 holds (17 - 8) / 3
  // = 3, even when the count byte says more.
  const size_t count = std::min<size_t>(p[7], (segment->length - kFixedFields) / kComponentBytes);
  for (size_t c = 0; c < count; ++c) {
    const uint8_t* fields = p + kFixedFields + c * kComponentBytes;
    header.components.push_back({fields[0], fields[1], fields[2]});
  }
  return header;
}

bool ReplaceFrameHeader(std::vector<uint8_t>* jpeg, const JpegFrameHeader& header) {
  const std::optional<Segment> segment = FrameSegment(*jpeg);
  if (!segment) return false;
  const size_t count = std::min<size_t>(header.components.size(), 255);
  const size_t length = kFixedFields + count * kComponentBytes;
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length),
                                header.precision,
                                static_cast<uint8_t>(header.height >> 8), static_cast<uint8_t>(header.height),
                                static_cast<uint8_t>(header.width >> 8), static_cast<uint8_t>(header.width),
                                static_cast<uint8_t>(count)};
  for (size_t c = 0; c < count; ++c) {
    const JpegFrameHeader::Component& component = header.components[c];
    bytes.insert(bytes.end(), {component.id, component.sampling, component.table});
  }
  const auto first = jpeg->begin() + static_cast<std::ptrdiff_t>(segment->at + 2);
  // Only the body after the marker is swapped, so the frame type is kept; later bytes shift by the
  // change in length, which is 17 for three components.
  jpeg->insert(jpeg->erase(first, first + static_cast<std::ptrdiff_t>(segment->length)), bytes.begin(), bytes.end());
  return true;
}

bool ForgeFrameSize(std::vector<uint8_t>* jpeg, int width, int height) {
  std::optional<JpegFrameHeader> header = ReadFrameHeader(*jpeg);
  if (!header) return false;
  // The values are cut to 16 bits, so 70000 becomes 4464; the precision and components stay as
  // read.
  header->width = static_cast<uint16_t>(width);
  header->height = static_cast<uint16_t>(height);
  return ReplaceFrameHeader(jpeg, *header);
}
