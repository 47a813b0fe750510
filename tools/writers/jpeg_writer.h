// JPEG encoding in memory, for the data-set generator and for test fixtures.
#pragma once

#include <cstdint>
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
