// PNG encoding in memory, for review pictures (the data set's contact sheet)
// and for tests that want to keep a rendered frame.
#pragma once

#include <cstdint>
#include <vector>

// Encodes `width` x `height` pixels of `components` bytes each (1 grey, 3 RGB,
// 4 RGBA), rows top first. Returns the PNG file's bytes (empty on bad arguments).
std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, int components);
