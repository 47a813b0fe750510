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
// directory or an entry must lie inside its archive, and a nested archive must be
// strictly smaller than the one holding it, so nesting always ends.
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

// The first entry that made a directory unusable, and why, for telling the user
// which part of the file is damaged.
struct EntryFault {
  enum Kind { kPastTheEnd, kNestsIntoItself };
  std::string name;
  Kind kind = kPastTheEnd;
};

// The directory's entries from entryCount x kEntrySize bytes, or none when an
// entry's data lies outside the archive or a nested archive is not strictly
// smaller than it; then `*fault` (when given) names that entry.
std::optional<std::vector<Entry>> ParseDirectory(const Header& header, const uint8_t* bytes,
                                                 uint64_t archiveSize, EntryFault* fault = nullptr);

// ASCII comparison without regard to case, as entry names are matched.
bool SameName(const std::string& a, const std::string& b);

// The entry called `name` (first in directory order), or null.
const Entry* FindEntry(const std::vector<Entry>& entries, const std::string& name);

}  // namespace xda
