// Fuzz target for the texture loader's picture path without OpenGL: the input is
// a JPEG file read through XF as colour picture and as alpha picture, with an
// alpha mode taken from its length; the decoded picture is then fitted, resampled
// and halved as for a mipmap chain (support/picture_decode.h).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/picture_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int alphaMode = static_cast<int>(size % 13) - 3;  // -3 to 9
  DecodeLikeTheLoader(std::vector<uint8_t>(data, data + size), alphaMode);
  return 0;
}
