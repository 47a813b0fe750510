// Windows icon files (.ico) in memory: one picture for each size Explorer may
// show, each stored as a PNG, as Windows reads them since Vista.
#pragma once

#include <cstdint>
#include <vector>

struct IcoPicture {
  int size;                  // a side in pixels, 1 to 256
  std::vector<uint8_t> png;  // the picture, square, RGBA
};

// The .ico file holding `pictures` in the order given; empty when there are
// none, more than a file can list, or a size is out of range.
std::vector<uint8_t> EncodeIco(const std::vector<IcoPicture>& pictures);
