// Opening, checking and remembering "XDA " archives for XF.
#include "io/xf_archive.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "io/disk_file.h"

namespace {

// Heads the list of top-level archives; not an archive itself.
XfArchive root;
size_t archivesInUse = 0;
// Damage already told about: XF tries the same archive again for every open.
std::set<std::string> damageTold;
// Directory bytes read so far from each disk file, by its path.
std::map<std::string, uint64_t> directoryBytesRead;

struct FileCloser {
  void operator()(FILE* stream) const { std::fclose(stream); }
};
using Stream = std::unique_ptr<FILE, FileCloser>;

XfArchive* FindChild(XfArchive& parent, const std::string& name, bool byPath) {
  for (auto& child : parent.children) {
    if (byPath ? child->path == name : xda::SameName(child->name, name)) return child.get();
  }
  return nullptr;
}

bool ReadAt(FILE* stream, uint64_t offset, void* buffer, size_t count) {
  return std::fseek(stream, static_cast<long>(offset), SEEK_SET) == 0 &&
         std::fread(buffer, 1, count, stream) == count;
}

// An entry's path inside the file holding `archive`, as "3d/styar.3ds".
std::string InnerPath(const XfArchive& archive, const std::string& entry) {
  return archive.inner.empty() ? entry : archive.inner + "/" + entry;
}

// The whole that something reaches past the end of.
std::string Whole(const XfArchive& archive) {
  return archive.inner.empty() ? "the file" : "\"" + archive.inner + "\"";
}

std::string Describe(const XfArchive& archive, const std::string& name, xda::PlacementFault fault) {
  const std::string entry = "entry \"" + InnerPath(archive, name) + "\" ";
  if (fault == xda::PlacementFault::kNestsIntoItself) return entry + "nests into itself";
  return entry + "runs past the end of " + Whole(archive);
}

// Tells `problem` of the disk file holding `archive` on standard error, once:
// XF tries the same names again for every open.
void TellOnce(const XfArchive& archive, const std::string& problem) {
  const std::string line = archive.shownFile + ": " + problem;
  if (damageTold.insert(line).second) std::fprintf(stderr, "%s\n", line.c_str());
}

// Why the header or directory of `archive` is refused, or empty when it is not.
std::string DirectoryProblem(FILE* stream, XfArchive& archive) {
  const std::string subject = archive.inner.empty() ? "" : "entry \"" + archive.inner + "\": ";
  uint8_t headerBytes[xda::kHeaderSize];
  if (archive.size < xda::kHeaderSize) return subject + "cut short inside the archive header";
  if (!ReadAt(stream, archive.base, headerBytes, sizeof headerBytes)) return subject + "unreadable";
  const auto header = xda::ParseHeader(headerBytes);
  if (!header) return subject + "not an \"XDA \" archive of version 1.0 (wrong magic or version)";
  if (!xda::DirectoryFits(*header, archive.size)) return "the directory runs past the end of " + Whole(archive);
  if (header->entryCount == 0) return {};
  const uint64_t directoryBytes = uint64_t{header->entryCount} * xda::kEntrySize;
  uint64_t& readFromFile = directoryBytesRead[archive.path];
  if (readFromFile + directoryBytes > archive.fileSize) {
    return subject + "its directory overlaps another one of the file";
  }
  std::vector<uint8_t> bytes(directoryBytes);
  if (!ReadAt(stream, uint64_t{archive.base} + header->directoryOffset, bytes.data(), bytes.size())) {
    return subject + "unreadable";
  }
  archive.directory = xda::ParseDirectory(*header, bytes.data());
  readFromFile += directoryBytes;
  return {};
}

// Reads and checks the header and directory of the archive spanning `size` bytes
// from `archive.base`. The directory is allocated only once the archive is known
// to be able to hold it. A refusal is told on standard error. The entries are
// checked one by one as they are opened, so a damaged one costs only itself.
bool ReadDirectory(FILE* stream, XfArchive& archive) {
  const std::string problem = DirectoryProblem(stream, archive);
  if (problem.empty()) return true;
  TellOnce(archive, problem);
  return false;
}

XfArchive* Remember(XfArchive& parent, std::unique_ptr<XfArchive> archive) {
  parent.children.insert(parent.children.begin(), std::move(archive));
  ++archivesInUse;
  return parent.children.front().get();
}

XfArchive* OpenTopLevel(const std::string& name) {
  const std::string fileName = XfArchiveFileName(name);
  const std::string found = FindDiskFile(fileName);
  if (found.empty()) return nullptr;
  // Known by its full path, so a later change of the current directory never
  // finds a different file's record.
  const std::string path = AbsoluteDiskPath(found);
  if (XfArchive* known = FindChild(root, path, true)) return known;
  if (archivesInUse >= kXfArchiveLimit) return nullptr;
  auto archive = std::make_unique<XfArchive>();
  Stream stream(OpenDiskFile(path, &archive->size));
  if (!stream) return nullptr;
  archive->fileSize = archive->size;
  archive->name = fileName;
  archive->path = path;
  archive->shownFile = found;
  if (!ReadDirectory(stream.get(), *archive)) return nullptr;
  return Remember(root, std::move(archive));
}

XfArchive* OpenNested(XfArchive& parent, const std::string& name) {
  if (XfArchive* known = FindChild(parent, name, false)) return known;
  const xda::Entry* entry = XfFindEntry(parent, name, true);
  if (entry == nullptr || archivesInUse >= kXfArchiveLimit) return nullptr;
  uint32_t fileSize = 0;
  Stream stream(OpenDiskFile(parent.path, &fileSize));
  auto archive = std::make_unique<XfArchive>();
  archive->base = parent.base + entry->offset;
  archive->size = entry->size;
  archive->fileSize = fileSize;
  if (!stream || uint64_t{archive->base} + archive->size > fileSize) return nullptr;
  archive->name = entry->name;
  archive->path = parent.path;
  archive->shownFile = parent.shownFile;
  archive->inner = InnerPath(parent, entry->name);
  if (!ReadDirectory(stream.get(), *archive)) return nullptr;
  return Remember(parent, std::move(archive));
}

}  // namespace

std::string XfArchiveFileName(const std::string& name) {
  // Only the archive's own name counts: a '.' in a folder above it ("../data",
  // "/tmp/tmp.x2/res", "C:\srv\a.b\data") does not give "data" or "res" an
  // extension. Both separators end a folder, as in XF's own names.
  const size_t nameStart = name.find_last_of("/\\") + 1;  // 0 when there is no folder
  if (name.find('.', nameStart) != std::string::npos) return name;
  return name + "." + xda::kDefaultExtension;
}

const xda::Entry* XfFindEntry(const XfArchive& archive, const std::string& name, bool asArchive) {
  const xda::Entry* entry = xda::FindEntry(archive.directory, name);
  if (entry == nullptr || (asArchive && !entry->IsArchive())) return nullptr;
  const xda::PlacementFault fault = xda::CheckPlacement(*entry, archive.size, asArchive);
  if (fault == xda::PlacementFault::kNone) return entry;
  TellOnce(archive, Describe(archive, entry->name, fault));
  return nullptr;
}

XfArchive* XfOpenArchive(XfArchive* parent, const std::string& name) {
  return parent == nullptr ? OpenTopLevel(name) : OpenNested(*parent, name);
}

void XfForgetArchives() {
  root.children.clear();
  archivesInUse = 0;
  damageTold.clear();
  directoryBytesRead.clear();
}
