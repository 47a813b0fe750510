// Parsing and checking of "XDA " archive headers and directories.
#include "io/xda_format.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "io/little_endian.h"

namespace xda {

namespace {

// Reads one directory record; the name stops at its first NUL or after kNameField bytes, so an
// unterminated name stays bounded.
Entry ParseEntry(const uint8_t* bytes) {
  const auto* name = reinterpret_cast<const char*>(bytes);
  Entry entry;
  entry.name.assign(name, strnlen(name, kNameField));
  entry.offset = le::Read32(bytes + kEntryDataOffsetField);
  entry.size = le::Read32(bytes + kEntryDataSizeField);
  entry.flags = bytes[kEntryFlagsField];
  return entry;
}

}  // namespace

// Needs kHeaderSize readable bytes; magic and both version bytes must match exactly, so a minor
// version of 1 is refused.
std::optional<Header> ParseHeader(const uint8_t* bytes) {
  if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0 || bytes[kMajorOffset] != kMajorVersion ||
      bytes[kMinorOffset] != kMinorVersion) {
    return std::nullopt;
  }
  return Header{le::Read32(bytes + kDirectoryOffsetField), le::Read32(bytes + kEntryCountField)};
}

// Summed in 64 bits: offset 0xFFFFFFF0 with one entry gives 0x100000030 instead of wrapping to a
// small value.
bool DirectoryFits(const Header& header, uint64_t archiveSize) {
  return uint64_t{header.directoryOffset} + uint64_t{header.entryCount} * kEntrySize <= archiveSize;
}

std::vector<Entry> ParseDirectory(const Header& header, const uint8_t* bytes) {
  std::vector<Entry> entries;
  entries.reserve(header.entryCount);
  // `bytes` must hold entryCount × kEntrySize bytes; size_t{i} keeps each record's position from
  // overflowing 32 bits.
  for (uint32_t i = 0; i < header.entryCount; ++i) entries.push_back(ParseEntry(bytes + size_t{i} * kEntrySize));
  return entries;
}

PlacementFault CheckPlacement(const Entry& entry, uint64_t archiveSize, bool asArchive) {
  // Offset 0xFFFFFF00 with size 0x200 totals 0x100000100 in 64 bits and is reported past the end.
  if (uint64_t{entry.offset} + entry.size > archiveSize) return PlacementFault::kPastTheEnd;
  // Any other placement inside the parent makes a nested archive strictly smaller.
  if (asArchive && entry.offset == 0) return PlacementFault::kNestsIntoItself;
  return PlacementFault::kNone;
}

bool SameName(const std::string& a, const std::string& b) {
  // Lengths that differ compare unequal; bytes pass through unsigned char so none above 127
  // reaches tolower negative.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

const Entry* FindEntry(const std::vector<Entry>& entries, const std::string& name) {
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const Entry& entry) { return SameName(entry.name, name); });
  return found == entries.end() ? nullptr : &*found;
}

}  // namespace xda
