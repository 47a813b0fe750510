/*
 * Builds a Windows icon file in memory: a 6-byte header, one 16-byte directory entry for each
 * picture, then each picture's PNG bytes back to back. The directory is written first with offsets
 * computed ahead. The data loop keeps the pictures' order, so each entry's offset points at its
 * own PNG.
 */
#include "writers/ico_writer.h"

#include <cstddef>
#include <limits>

namespace {

constexpr size_t kHeaderBytes = 6;
constexpr size_t kEntryBytes = 16;
constexpr int kLargestSide = 256;

void Put16(std::vector<uint8_t>* out, uint32_t value) {
  out->push_back(static_cast<uint8_t>(value));
  out->push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>* out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// A side as the directory holds it in one byte: 256 is written 0.
uint8_t SideByte(int size) { return static_cast<uint8_t>(size == kLargestSide ? 0 : size); }

}  // namespace

std::vector<uint8_t> EncodeIco(const std::vector<IcoPicture>& pictures) {
  // The picture count must fit the header's 16-bit count field.
  if (pictures.empty() || pictures.size() > std::numeric_limits<uint16_t>::max()) return {};
  std::vector<uint8_t> out;
  Put16(&out, 0);  // reserved
  Put16(&out, 1);  // an icon (2 would be a cursor)
  Put16(&out, static_cast<uint32_t>(pictures.size()));
  // Data starts after the header and all the entries: for two pictures, 6 + 2 * 16 = 38.
  size_t offset = kHeaderBytes + kEntryBytes * pictures.size();
  for (const IcoPicture& picture : pictures) {
    // Checked inside the loop, so a bad picture also discards the entries already written.
    if (picture.size < 1 || picture.size > kLargestSide || picture.png.empty()) return {};
    out.push_back(SideByte(picture.size));  // width
    out.push_back(SideByte(picture.size));  // height
    out.push_back(0);                       // no palette
    out.push_back(0);                       // reserved
    Put16(&out, 1);                         // colour planes
    Put16(&out, 32);                        // bits a pixel
    Put32(&out, static_cast<uint32_t>(picture.png.size()));
    Put32(&out, static_cast<uint32_t>(offset));
    offset += picture.png.size();
  }
  for (const IcoPicture& picture : pictures) out.insert(out.end(), picture.png.begin(), picture.png.end());
  return out;
}
