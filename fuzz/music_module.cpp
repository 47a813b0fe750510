// Fuzzes the music player past the container's scrambling and compression,
// which random bytes almost never get through. The first input byte picks how
// the rest becomes a container:
//   even: the rest is the module, packed into a valid container;
//   odd:  the next byte says how many edits follow (up to 15, three bytes each:
//         position low, position high, a value XORed in); the rest is the
//         module, packed, and then each edit changes one byte of the container,
//         header or stream alike.
// The container is then loaded and played as the show does.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/music_sandbox.h"
#include "writers/pfarc_writer.h"

namespace {

constexpr size_t kEditSize = 3;
constexpr size_t kMaxEdits = 15;

struct Edit {
  size_t position;
  uint8_t mask;
};

std::vector<Edit> TakeEdits(const uint8_t*& data, size_t& size) {
  std::vector<Edit> edits;
  if (size == 0) return edits;
  const size_t wanted = data[0] % (kMaxEdits + 1);
  ++data;
  --size;
  while (edits.size() < wanted && size >= kEditSize) {
    edits.push_back({static_cast<size_t>(data[0] | data[1] << 8), data[2]});
    data += kEditSize;
    size -= kEditSize;
  }
  return edits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool edited = data[0] % 2 == 1;
  ++data;
  --size;
  const std::vector<Edit> edits = edited ? TakeEdits(data, size) : std::vector<Edit>{};
  std::vector<uint8_t> container = EncodePfarc(std::vector<uint8_t>(data, data + size));
  for (const Edit& edit : edits) container[edit.position % container.size()] ^= edit.mask;
  LoadAndPlayContainer(container);
  return 0;
}
