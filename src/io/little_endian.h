// Little-endian numbers in byte buffers: every file format of the show (archives,
// the music container, tracker modules) stores its numbers this way, whatever the
// machine's own byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace le {

inline uint16_t Read16(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

inline uint32_t Read32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

inline void Put32(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void Append8(std::vector<uint8_t>& out, uint8_t value) { out.push_back(value); }

inline void Append16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void Append32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Appends `text` in a field of exactly `width` bytes, cut or padded with zeros.
template <typename Text>
void AppendFixed(std::vector<uint8_t>& out, const Text& text, size_t width) {
  for (size_t i = 0; i < width; ++i) {
    out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
  }
}

}  // namespace le
