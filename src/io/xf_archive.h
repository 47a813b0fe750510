// XF's archive records: every "XDA " archive opened during the run, read once
// (header and directory) and found again by name later. Records are never
// released during the run; at most 256 exist at a time.
//
// A top-level archive is a disk file named by a path's first component (".vnt"
// added when the file name, folders aside, has no '.'); a nested archive is an entry of its parent
// with flag bit 0 set, living in the same disk file at an offset.
//
// Memory: a directory is allocated only once its archive is known to hold it
// (entry count x 64 bytes from the directory offset), and the directories read
// from one disk file never total more than that file's length, as they never
// overlap in a real archive; so however the entries nest, the records cost a
// small multiple of the archive files' lengths. Entry data is never read here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/xda_format.h"

struct XfArchive {
  std::string name;  // as opened (top level, extension added) or the entry's name
  std::string path;  // the disk file holding it
  std::string shownFile;  // that file as the user named it, for messages
  std::string inner;      // where it lies in that file ("3d/sub"; empty at top level)
  uint32_t base = 0;  // offset of its header in that file
  uint32_t size = 0;  // bytes it spans from `base`
  uint32_t fileSize = 0;  // the length of the disk file at `path`
  std::vector<xda::Entry> directory;
  std::vector<std::unique_ptr<XfArchive>> children;  // nested archives opened so far
};

constexpr size_t kXfArchiveLimit = 256;

// The archive named by `name`: top level when `parent` is null, otherwise an
// entry of `parent`. Null when it does not exist, is refused (wrong magic or
// version, a directory outside the archive, a nested entry outside its parent or
// nesting into itself), or the table is full. A refused archive is named on
// standard error with what is wrong, once per damage (e.g.
// `res.vnt: entry "3d" runs past the end of the file`).
XfArchive* XfOpenArchive(XfArchive* parent, const std::string& name);

// The entry of `archive` called `name` (the first in directory order; with
// `asArchive`, only a nested archive), or null. An entry whose data do not lie
// inside `archive` is refused here, when it is opened, and named on standard
// error once (`res.vnt: entry "3d/styar.3ds" runs past the end of the file`);
// the archive's other entries stay usable.
const xda::Entry* XfFindEntry(const XfArchive& archive, const std::string& name, bool asArchive);

// The disk file of the top-level archive `name`: ".vnt" added when the file
// name, folders aside, has no '.'.
std::string XfArchiveFileName(const std::string& name);

// Forgets every archive (the table starts empty again).
void XfForgetArchives();
