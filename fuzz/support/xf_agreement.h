// What the archive fuzz targets share: the bytes are written as the archive
// "fuzz.vnt" in a scratch folder and opened through XF. Whatever the bytes, XF
// must neither crash nor read outside them; when its directory can be read, XF
// must serve every entry of it that lies inside the archive, whatever is wrong
// with the others; and when the archive tools can take the archive apart, XF
// must find every file in it with the same content (the two readers agree).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/xda_format.h"
#include "io/xf.h"
#include "support/scratch_folder.h"
#include "writers/whole_file.h"
#include "writers/xda_writer.h"

namespace xf_agreement {

// XF keeps at most 256 archives; beyond that a good archive may go unread.
constexpr int kFolderBudget = 200;

inline std::vector<uint8_t> ReadThroughXf(int handle) {
  if (!XF_SeekEnd(handle, 0)) std::abort();
  std::vector<uint8_t> bytes(XF_Tell(handle));
  if (!XF_Seek(handle, 0)) std::abort();
  if (!bytes.empty() && !XF_Read(bytes.data(), static_cast<uint32_t>(bytes.size()), handle)) std::abort();
  if (XF_GetChar(handle) != -1) std::abort();  // nothing past the file's end
  return bytes;
}

// Every file of `items` that XF can name (the first of equal names, none with
// '\') must open under `prefix` with the same bytes.
inline void CheckAgreement(const std::vector<XdaItem>& items, const std::string& prefix, int* folders) {
  for (size_t i = 0; i < items.size(); ++i) {
    const XdaItem& item = items[i];
    bool shadowed = item.name.find('\\') != std::string::npos;
    for (size_t j = 0; j < i && !shadowed; ++j) shadowed = xda::SameName(items[j].name, item.name);
    if (shadowed) continue;
    const std::string path = prefix + "\\" + item.name;
    if (item.isFolder) {
      if (++*folders < kFolderBudget) CheckAgreement(item.children, path, folders);
      continue;
    }
    const int handle = XF_OpenPath(path.c_str());
    if (handle == 0 || ReadThroughXf(handle) != item.data) std::abort();
    XF_Close(handle);
  }
}

inline void TryFixedNames() {
  for (const char* path : {"fuzz\\a", "fuzz\\p\\pict01_t.jpg", "fuzz\\p\\q\\r", "fuzz.vnt\\filter.pfarc"}) {
    if (const int handle = XF_OpenPath(path)) {
      ReadThroughXf(handle);
      XF_Close(handle);
    }
  }
}

// The top directory's entries when XF can read it (none otherwise).
inline std::vector<xda::Entry> TopEntries(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < xda::kHeaderSize) return {};
  const auto header = xda::ParseHeader(bytes.data());
  if (!header || !xda::DirectoryFits(*header, bytes.size())) return {};
  return xda::ParseDirectory(*header, bytes.data() + header->directoryOffset);
}

// A damaged entry costs only itself: every entry of the top directory that XF
// can name (the first of equal names, none empty or with a folder separator)
// and that lies inside the archive opens with its own bytes.
inline void CheckIntactEntriesServe(const std::vector<uint8_t>& bytes) {
  const std::vector<xda::Entry> entries = TopEntries(bytes);
  for (size_t i = 0; i < entries.size(); ++i) {
    const xda::Entry& entry = entries[i];
    bool nameable = !entry.name.empty() && entry.name.find_first_of("\\/") == std::string::npos &&
                    entry.name != "." && entry.name != "..";
    for (size_t j = 0; j < i && nameable; ++j) nameable = !xda::SameName(entries[j].name, entry.name);
    if (!nameable || xda::CheckPlacement(entry, bytes.size(), false) != xda::PlacementFault::kNone) continue;
    const int handle = XF_OpenPath(("fuzz\\" + entry.name).c_str());
    if (handle == 0) std::abort();
    const auto data = bytes.begin() + entry.offset;
    if (ReadThroughXf(handle) != std::vector<uint8_t>(data, data + entry.size)) std::abort();
    XF_Close(handle);
  }
}

// Writes `bytes` as "fuzz.vnt", reads it through XF and compares with the tools.
inline void OpenArchive(const std::vector<uint8_t>& bytes) {
  static const ScratchFolder folder("xf", ScratchFolder::kAsCurrentFolder);
  XF_Shutdown();
  std::string error;
  if (!WriteWholeFile("fuzz.vnt", bytes, &error)) std::abort();
  TryFixedNames();
  CheckIntactEntriesServe(bytes);
  std::vector<XdaItem> items;
  if (DecodeXda(bytes, &items, &error)) {
    int folders = 0;
    CheckAgreement(items, "fuzz", &folders);
  }
  XF_Shutdown();
}

}  // namespace xf_agreement
