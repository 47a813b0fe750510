// JPEG encoding in memory, for the data-set generator and for test fixtures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct JpegOptions {
  int quality = 90;
  // 4:4:4 keeps fine text sharp; false uses the encoder's default 4:2:0.
  bool fullChroma = true;
};

// Encodes `width` x `height` pixels of `components` bytes each (1 grey, 3 RGB),
// rows top first. Returns the JPEG file's bytes (empty on bad arguments).
std::vector<uint8_t> EncodeJpeg(const uint8_t* pixels, int width, int height, int components,
                                const JpegOptions& options = {});

// The frame header (SOF0 to SOF15) of a JPEG file, which tests and fuzzers
// rewrite to forge pictures that lie about themselves.
struct JpegFrameHeader {
  struct Component {
    uint8_t id = 0;
    uint8_t sampling = 0x11;  // horizontal factor << 4 | vertical factor
    uint8_t table = 0;        // quantisation table
  };
  uint8_t precision = 8;
  uint16_t height = 0;
  uint16_t width = 0;
  std::vector<Component> components;  // the count byte holds its size (at most 255)
};

// The file's frame header, found by walking its markers from the start of the
// image; none when they don't lead to one.
std::optional<JpegFrameHeader> ReadFrameHeader(const std::vector<uint8_t>& jpeg);

// Replaces the frame header's segment with `header` (its length field follows
// the component count), the rest of the file unchanged; false when the file has
// no frame header.
bool ReplaceFrameHeader(std::vector<uint8_t>* jpeg, const JpegFrameHeader& header);

// The picture with its frame header claiming `width` x `height` pixels; false
// when it has no frame header.
bool ForgeFrameSize(std::vector<uint8_t>* jpeg, int width, int height);
