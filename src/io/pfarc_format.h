// The music container format "PFARC1", shared by the music player and the
// `pfarc` tool: a 14-byte header (magic "PFARC1" without terminator, unpacked
// size, packed size; little-endian) and a zlib stream (RFC 1950) holding the
// module, every byte of it XORed with the scramble mask 0xA5.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pfarc {

constexpr char kMagic[] = "PFARC1";
constexpr size_t kMagicSize = 6;
constexpr size_t kUnpackedSizeField = 6;
constexpr size_t kPackedSizeField = 10;
constexpr size_t kHeaderSize = 14;
constexpr uint8_t kScrambleMask = 0xA5;

// XORs every byte with the scramble mask: scrambles and unscrambles alike.
void Scramble(uint8_t* bytes, size_t count);

// Whether a payload of `packedSize` bytes could hold a module of `unpackedSize`
// bytes at all: deflate never shrinks data by more than about 1032 to 1. Checked
// before anything is allocated for a size read from a file.
bool PlausibleSizes(uint32_t unpackedSize, uint32_t packedSize);

// Inflates the unscrambled `payload` into `module`: true when it decompresses to
// exactly `unpackedSize` bytes.
bool Inflate(const uint8_t* payload, size_t packedSize, uint8_t* module, uint32_t unpackedSize);

}  // namespace pfarc
