// Building and taking apart "XDA " archives.
#include "writers/xda_writer.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>

#include "io/little_endian.h"
#include "io/xda_format.h"
#include "writers/whole_file.h"

namespace {

namespace fs = std::filesystem;

// Child("", "a") gives "a" and Child("a", "b") gives "a/b"; the same form serves as the nested
// prefix and in error messages.
std::string Child(const std::string& prefix, const std::string& name) {
  return prefix.empty() ? name : prefix + "/" + name;
}

// Why `name` cannot stand in an archive, or empty when it can.
std::string NameFault(const std::string& name) {
  if (name.empty()) return "empty name";
  if (name.size() > xda::kMaxNameLength) return "name longer than 43 bytes";
  // A name is a single path step, so both separators and an embedded NUL are refused.
  if (name.find_first_of("/\\") != std::string::npos || name.find('\0') != std::string::npos) {
    return "name holds '/', '\\' or NUL";
  }
  if (name == "." || name == "..") return "name is '.' or '..'";
  return {};
}

std::vector<const XdaItem*> SortedByName(const std::vector<XdaItem>& items) {
  std::vector<const XdaItem*> sorted;
  for (const XdaItem& item : items) sorted.push_back(&item);
  // Plain byte order fixes the entry order whatever order the folder listing came in. The pointers
  // point into `items`, which must outlive the result.
  std::sort(sorted.begin(), sorted.end(), [](const XdaItem* a, const XdaItem* b) { return a->name < b->name; });
  return sorted;
}

// The reader matches names without regard to case: two such names would hide one.
std::string CheckNames(const std::vector<const XdaItem*>& sorted, const std::string& prefix) {
  // Byte order does not put names that are equal but for case next to each other: for ["B", "a",
  // "b"], "b" at i = 2 only meets "B" at j = 0. So each name is compared with every earlier one.
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (std::string fault = NameFault(sorted[i]->name); !fault.empty()) {
      return fault + ": " + Child(prefix, sorted[i]->name);
    }
    for (size_t j = 0; j < i; ++j) {
      if (xda::SameName(sorted[i]->name, sorted[j]->name)) {
        return "names differ only in case: " + Child(prefix, sorted[j]->name) + " and " + sorted[i]->name;
      }
    }
  }
  return {};
}

void AppendHeader(std::vector<uint8_t>& out, uint32_t entryCount) {
  // Zero-initialised, so every header byte not set below stays zero.
  uint8_t header[xda::kHeaderSize] = {};
  std::copy(std::begin(xda::kMagic), std::end(xda::kMagic), header);
  header[xda::kMajorOffset] = xda::kMajorVersion;
  header[xda::kMinorOffset] = xda::kMinorVersion;
  // The directory always sits directly after the header.
  le::Put32(header + xda::kDirectoryOffsetField, xda::kHeaderSize);
  le::Put32(header + xda::kEntryCountField, entryCount);
  out.insert(out.end(), std::begin(header), std::end(header));
}

void AppendEntry(std::vector<uint8_t>& out, const XdaItem& item, uint32_t offset, uint32_t size) {
  uint8_t entry[xda::kEntrySize] = {};
  // NameFault has already capped the length. Bytes after the name stay zero from the initialiser.
  std::copy(item.name.begin(), item.name.end(), entry);
  le::Put32(entry + xda::kEntryDataOffsetField, offset);
  le::Put32(entry + xda::kEntryDataSizeField, size);
  // Folders carry the archive flag, which is what makes DecodeLevel recurse into them.
  entry[xda::kEntryFlagsField] = item.isFolder ? xda::kArchiveFlag : 0;
  out.insert(out.end(), std::begin(entry), std::end(entry));
}

std::optional<std::vector<uint8_t>> EncodeLevel(const std::vector<XdaItem>& items, const std::string& prefix,
                                                std::string* error) {
  const auto sorted = SortedByName(items);
  // Names are checked before any recursion, so a fault at an outer level is reported before one
  // inside it.
  if (std::string fault = CheckNames(sorted, prefix); !fault.empty()) {
    *error = fault;
    return std::nullopt;
  }
  std::vector<std::vector<uint8_t>> blobs;
  // The sum is kept in 64 bits so it cannot wrap before the 4 GiB check below.
  uint64_t total = xda::kHeaderSize + uint64_t{sorted.size()} * xda::kEntrySize;
  for (const XdaItem* item : sorted) {
    if (item->isFolder) {
      // Each folder becomes a complete archive with its own header and directory. Its prefix grows
      // by one step for messages.
      auto nested = EncodeLevel(item->children, Child(prefix, item->name), error);
      if (!nested) return std::nullopt;
      blobs.push_back(std::move(*nested));
    } else {
      blobs.push_back(item->data);
    }
    total += blobs.back().size();
  }
  // Every offset and size field is 32 bits. Because this check also runs at every nested level,
  // each cast below fits.
  if (total > std::numeric_limits<uint32_t>::max()) {
    *error = "archive larger than 4 GiB: " + (prefix.empty() ? std::string(".") : prefix);
    return std::nullopt;
  }
  std::vector<uint8_t> out;
  out.reserve(total);
  AppendHeader(out, static_cast<uint32_t>(sorted.size()));
  // Data starts right after the directory. Each entry's offset is the previous offset plus the
  // previous blob's size, so blobs lie back to back in sorted order.
  auto offset = static_cast<uint32_t>(xda::kHeaderSize + sorted.size() * xda::kEntrySize);
  for (size_t i = 0; i < sorted.size(); ++i) {
    AppendEntry(out, *sorted[i], offset, static_cast<uint32_t>(blobs[i].size()));
    offset += static_cast<uint32_t>(blobs[i].size());
  }
  // Blobs are appended in the same order as the entries, which matches the offsets written above.
  for (const auto& blob : blobs) out.insert(out.end(), blob.begin(), blob.end());
  return out;
}

// `directoryBytesLeft` starts at the file's length: the directories of one file
// never overlap, so together they can't be longer than it (as XF reads them).
bool DecodeLevel(const uint8_t* bytes, uint64_t size, const std::string& prefix, std::vector<XdaItem>* items,
                 uint64_t* directoryBytesLeft, std::string* error) {
  const std::string where = prefix.empty() ? "" : "nested archive " + prefix + ": ";
  // The length is checked before ParseHeader reads any header bytes. A header ParseHeader rejects
  // also ends here.
  const auto header = size >= xda::kHeaderSize ? xda::ParseHeader(bytes) : std::nullopt;
  if (!header) {
    *error = where + "not an XDA 1.0 archive";
    return false;
  }
  // The size is computed in 64 bits, so a huge entry count cannot wrap.
  const uint64_t directoryBytes = uint64_t{header->entryCount} * xda::kEntrySize;
  // The budget is shared by every level and is taken before recursing. For example, in a 1000-byte
  // file, nested archives whose directories add up to more than 1000 bytes are refused when the
  // budget runs out.
  if (directoryBytes > *directoryBytesLeft) {
    *error = where + "directory overlapping another one";
    return false;
  }
  *directoryBytesLeft -= directoryBytes;
  // This check is against this level's own length, not the file's.
  if (!xda::DirectoryFits(*header, size)) {
    *error = where + "directory outside the archive";
    return false;
  }
  // ParseDirectory starts at the directory offset that DirectoryFits has just accepted.
  for (const xda::Entry& entry : xda::ParseDirectory(*header, bytes + header->directoryOffset)) {
    // The tools take an archive apart whole or not at all: XF serves the
    // intact entries of a damaged one, the tools name its first damaged entry.
    if (xda::CheckPlacement(entry, size, entry.IsArchive()) != xda::PlacementFault::kNone) {
      *error = where + "entry " + Child(prefix, entry.name) + " outside the archive";
      return false;
    }
    XdaItem item{entry.name, entry.IsArchive(), {}, {}};
    if (item.isFolder) {
      // The nested level sees only its entry's bytes, so its offsets are relative to the entry's
      // start.
      if (!DecodeLevel(bytes + entry.offset, entry.size, Child(prefix, entry.name), &item.children,
                       directoryBytesLeft, error)) {
        return false;
      }
    } else {
      // File bytes are copied out of the buffer, so the items do not depend on `bytes` afterwards.
      item.data.assign(bytes + entry.offset, bytes + entry.offset + entry.size);
    }
    items->push_back(std::move(item));
  }
  return true;
}

bool ReadItem(const fs::directory_entry& entry, XdaItem* item, std::string* error) {
  std::error_code code;
  item->name = entry.path().filename().string();
  // The directory_entry queries follow symbolic links. A query that fails reports false and falls
  // through to the check below.
  item->isFolder = entry.is_directory(code);
  if (item->isFolder) return ReadXdaFolder(entry.path(), &item->children, error);
  if (!entry.is_regular_file(code)) {
    *error = "neither a file nor a folder: " + entry.path().string();
    return false;
  }
  return ReadWholeFile(entry.path(), &item->data, error);
}

std::string CheckWritable(const std::vector<XdaItem>& items, const std::string& prefix) {
  for (const XdaItem& item : items) {
    const std::string name = Child(prefix, item.name);
    // Only decoded names reach here, and they are checked before anything is written: the empty
    // name, ".", ".." and any name holding '/'.
    if (item.name.empty() || item.name == "." || item.name == ".." ||
        item.name.find('/') != std::string::npos) {
      return "unsafe entry name: " + name;
    }
    // The full path is passed down so the message names the exact entry.
    if (std::string fault = CheckWritable(item.children, name); !fault.empty()) return fault;
  }
  return {};
}

bool WriteItems(const fs::path& folder, const std::vector<XdaItem>& items, std::string* error) {
  std::error_code code;
  // Missing parents are made too, and an existing folder is no error.
  fs::create_directories(folder, code);
  if (code) {
    *error = "cannot make folder " + folder.string() + ": " + code.message();
    return false;
  }
  for (const XdaItem& item : items) {
    const fs::path target = folder / item.name;
    if (item.isFolder) {
      if (!WriteItems(target, item.children, error)) return false;
      continue;
    }
    // Existing files are truncated. The first failure stops the walk, and files already written
    // stay.
    if (!WriteWholeFile(target, item.data, error)) return false;
  }
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeXda(const std::vector<XdaItem>& items, std::string* error) {
  auto bytes = EncodeLevel(items, "", error);
  // Success always yields at least a header, so an empty result means failure. `*error` is set
  // only on failure.
  return bytes ? std::move(*bytes) : std::vector<uint8_t>();
}

bool DecodeXda(const std::vector<uint8_t>& bytes, std::vector<XdaItem>* items, std::string* error) {
  // On failure, `items` keeps whatever was decoded before the fault.
  items->clear();
  // The directory budget starts at the file's length.
  uint64_t directoryBytesLeft = bytes.size();
  return DecodeLevel(bytes.data(), bytes.size(), "", items, &directoryBytesLeft, error);
}

bool ReadXdaFolder(const fs::path& folder, std::vector<XdaItem>* items, std::string* error) {
  std::error_code code;
  fs::directory_iterator it(folder, code);
  // increment(code) stores iteration errors in `code`, which ends the loop and is reported below.
  // The listing order does not matter because EncodeXda sorts.
  for (; !code && it != fs::directory_iterator(); it.increment(code)) {
    XdaItem item;
    if (!ReadItem(*it, &item, error)) return false;
    items->push_back(std::move(item));
  }
  if (code) {
    *error = "cannot read folder " + folder.string() + ": " + code.message();
    return false;
  }
  return true;
}

bool WriteXdaFolder(const fs::path& folder, const std::vector<XdaItem>& items, std::string* error) {
  // The whole tree is checked before WriteItems creates anything.
  if (std::string fault = CheckWritable(items, ""); !fault.empty()) {
    *error = fault;
    return false;
  }
  return WriteItems(folder, items, error);
}
