// The "XDA " archive format, shared by the XF reader and the archive tools.
//
// An archive is a 32-byte header, a directory of 64-byte entries and the entries'
// data; numbers are little-endian and fields unaligned. An entry whose flag bit 0
// is set is itself an archive (a subdirectory) whose offsets count from its own
// start. Offsets of the top-level archive count from the start of its file.
//
//   header:  0 magic "XDA "  4 major 1  5 minor 0  10 directory offset  14 entry count
//   entry:   0 name (44 bytes, NUL-terminated)  44 data offset  48 data size  52 flags
//
// The checks here are what keeps a hostile archive from being followed: a
// directory must lie inside its archive, every entry is checked when it is used
// (its data inside its archive, a nested archive strictly smaller than the one
// holding it, so nesting always ends). A damaged entry costs only itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xda {

constexpr uint8_t kMagic[4] = {'X', 'D', 'A', ' '};
constexpr uint8_t kMajorVersion = 1;
constexpr uint8_t kMinorVersion = 0;
constexpr size_t kHeaderSize = 32;
constexpr size_t kEntrySize = 64;
constexpr size_t kNameField = 44;
constexpr size_t kMaxNameLength = kNameField - 1;  // the name's terminator must fit
constexpr uint8_t kArchiveFlag = 1;
constexpr const char* kDefaultExtension = "vnt";

// Field offsets, for readers and writers alike.
constexpr size_t kMajorOffset = 4;
constexpr size_t kMinorOffset = 5;
constexpr size_t kDirectoryOffsetField = 10;
constexpr size_t kEntryCountField = 14;
constexpr size_t kEntryDataOffsetField = 44;
constexpr size_t kEntryDataSizeField = 48;
constexpr size_t kEntryFlagsField = 52;

struct Header {
  uint32_t directoryOffset = 0;
  uint32_t entryCount = 0;
};

struct Entry {
  std::string name;
  uint32_t offset = 0;
  uint32_t size = 0;
  uint8_t flags = 0;

  bool IsArchive() const { return (flags & kArchiveFlag) != 0; }
};

// The header of kHeaderSize bytes, or none for a wrong magic or version.
std::optional<Header> ParseHeader(const uint8_t* bytes);

// Whether an archive of `archiveSize` bytes can hold the header's directory.
bool DirectoryFits(const Header& header, uint64_t archiveSize);

// The directory's entries from entryCount x kEntrySize bytes, as they stand:
// each is checked with PlacementFault when it is used.
std::vector<Entry> ParseDirectory(const Header& header, const uint8_t* bytes);

// What is wrong with where an entry lies in an archive of `archiveSize` bytes.
enum class PlacementFault {
  kNone,
  kPastTheEnd,       // its data reach past the archive's end
  kNestsIntoItself,  // a nested archive at offset 0 would be its own parent
};
// `asArchive`: the entry is to be opened as a nested archive.
PlacementFault CheckPlacement(const Entry& entry, uint64_t archiveSize, bool asArchive);

// ASCII comparison without regard to case, as entry names are matched.
bool SameName(const std::string& a, const std::string& b);

// The entry called `name` (first in directory order), or null.
const Entry* FindEntry(const std::vector<Entry>& entries, const std::string& name);

}  // namespace xda
