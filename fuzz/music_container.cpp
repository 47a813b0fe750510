// Fuzzes the music player's container reading: the input is written as
// "filter.pfarc" and loaded through XF into the audio layer's offline output.
// Whatever the bytes, loading must not crash or allocate what the file cannot
// hold; a container that loads must be one the pfarc tool can unpack, and its
// music must play.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/music_sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LoadAndPlayContainer(std::vector<uint8_t>(data, data + size));
  return 0;
}
