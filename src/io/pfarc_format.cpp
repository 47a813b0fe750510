// Unscrambling and inflating the payload of a "PFARC1" container.
#include "io/pfarc_format.h"

#include <zlib.h>

namespace pfarc {

namespace {

// Deflate's best case is 1032:1; the slack covers the zlib header and tiny inputs.
constexpr uint64_t kMaxRatio = 1032;
constexpr uint64_t kSlack = 1024;

}  // namespace

void Scramble(uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) bytes[i] ^= kScrambleMask;
}

bool PlausibleSizes(uint32_t unpackedSize, uint32_t packedSize) {
  return uint64_t{unpackedSize} <= uint64_t{packedSize} * kMaxRatio + kSlack;
}

bool Inflate(const uint8_t* payload, size_t packedSize, uint8_t* module, uint32_t unpackedSize) {
  uLongf length = unpackedSize;
  return uncompress(module, &length, payload, static_cast<uLong>(packedSize)) == Z_OK && length == unpackedSize;
}

}  // namespace pfarc
