// XF: the search list, the handle table and the operations on handles.
//
// A handle is a slot index + 1. Each open file has a stream of its own, whether
// the file lies on disk (base 0) or inside an archive (base = where its data
// starts in the archive's disk file); reads and seeks stay within [0, size].
#include "io/xf.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/options.h"
#include "io/data_places.h"
#include "io/disk_file.h"
#include "io/xf_archive.h"
#include "platform/program_folder.h"

namespace {

constexpr int kHandleCount = 128;

struct Slot {
  FILE* stream = nullptr;  // null: the slot is free
  uint32_t base = 0;
  uint32_t size = 0;
  uint32_t position = 0;
};

std::array<Slot, kHandleCount> slots;
// The directories to search, in order; only the first may be empty (then a name
// is opened as it is).
std::vector<std::string> searchList;

Slot* SlotOf(int handle) {
  if (handle < 1 || handle > kHandleCount) return nullptr;
  Slot& slot = slots[handle - 1];
  return slot.stream != nullptr ? &slot : nullptr;
}

int FreeSlotIndex() {
  for (int i = 0; i < kHandleCount; ++i) {
    if (slots[i].stream == nullptr) return i;
  }
  return -1;
}

// The slot counts as taken only from here on, so every failure before leaves it free.
int Occupy(int index, FILE* stream, uint32_t base, uint32_t size) {
  slots[index] = Slot{stream, base, size, 0};
  return index + 1;
}

std::vector<std::string> SplitAtBackslash(const std::string& path) {
  std::vector<std::string> parts(1);
  for (char c : path) {
    if (c == '\\') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

int OpenFromDisk(int index, const std::string& path) {
  const std::string found = FindDiskFile(path);
  if (found.empty()) return 0;
  uint32_t size = 0;
  FILE* stream = OpenDiskFile(found, &size);
  return stream != nullptr ? Occupy(index, stream, 0, size) : 0;
}

// Every component but the last names an archive, the first at top level and
// each further one nested in the previous; the last names an entry.
int OpenFromArchives(int index, const std::vector<std::string>& parts) {
  if (parts.size() < 2) return 0;
  XfArchive* archive = nullptr;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    archive = XfOpenArchive(archive, parts[i]);
    if (archive == nullptr) return 0;
  }
  const xda::Entry* entry = XfFindEntry(*archive, parts.back(), false);
  if (entry == nullptr) return 0;
  uint32_t fileSize = 0;
  FILE* stream = OpenDiskFile(archive->path, &fileSize);
  if (stream == nullptr) return 0;
  const uint32_t base = archive->base + entry->offset;
  if (uint64_t{base} + entry->size > fileSize || std::fseek(stream, base, SEEK_SET) != 0) {
    std::fclose(stream);
    return 0;
  }
  return Occupy(index, stream, base, entry->size);
}

int OpenPath(int index, const std::string& path) {
  if (const int handle = OpenFromDisk(index, path)) return handle;
  return OpenFromArchives(index, SplitAtBackslash(path));
}

// `name` under a folder of the search list. The folder is a place on disk, taken
// whole whatever separator the system's paths use: "C:\games\res" is one folder,
// or the archive res.vnt beside it, never an archive "C:" holding "games". Only
// the name is split into archives and the entry.
int OpenInFolder(int index, const std::string& folder, const std::string& name) {
  if (const int handle = OpenFromDisk(index, folder + "\\" + name)) return handle;
  std::vector<std::string> parts = SplitAtBackslash(name);
  parts.insert(parts.begin(), folder);
  return OpenFromArchives(index, parts);
}

bool SeekTo(Slot& slot, uint32_t offset) {
  if (std::fseek(slot.stream, static_cast<long>(uint64_t{slot.base} + offset), SEEK_SET) != 0) return false;
  slot.position = offset;
  return true;
}

}  // namespace

void XF_Init() {
  const int option = FindOption("rootpath", 1);
  if (option == 0) {
    XF_SetSearchPath("res");
  } else {
    XF_SetSearchPath((std::string(GetArgument(option + 1)) + ";res").c_str());
  }
  for (std::string& folder : ProgramDataFolders(platform::ProgramFolder())) {
    searchList.push_back(std::move(folder));
  }
}

int XF_SetSearchPath(const char* text) {
  if (text == nullptr) return 0;
  searchList.assign(1, std::string());
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == ';') {
      searchList.emplace_back();
    } else {
      searchList.back() += *c;
    }
  }
  // The list ends at the first empty name after the first one.
  for (size_t i = 1; i < searchList.size(); ++i) {
    if (searchList[i].empty()) {
      searchList.resize(i);
      break;
    }
  }
  return 1;
}

const std::vector<std::string>& XF_SearchList() { return searchList; }

int XF_Open(const char* name) {
  if (name == nullptr) return 0;
  for (size_t i = 0; i < searchList.size(); ++i) {
    const int index = FreeSlotIndex();
    if (index < 0) return 0;
    const std::string& folder = searchList[i];
    const int handle = (i == 0 && folder.empty()) ? OpenPath(index, name) : OpenInFolder(index, folder, name);
    if (handle != 0) return handle;
  }
  return 0;
}

int XF_OpenPath(const char* path) {
  if (path == nullptr) return 0;
  const int index = FreeSlotIndex();
  return index < 0 ? 0 : OpenPath(index, path);
}

bool XF_Read(void* buffer, uint32_t count, int handle) {
  Slot* slot = SlotOf(handle);
  if (slot == nullptr || buffer == nullptr || count == 0 || uint64_t{slot->position} + count > slot->size) {
    return false;
  }
  if (std::fread(buffer, 1, count, slot->stream) == count) {
    slot->position += count;
    return true;
  }
  if (!SeekTo(*slot, slot->position)) std::fputs("XF_Read Error: Could not re-seek\n", stderr);
  return false;
}

bool XF_Seek(int handle, uint32_t offset) {
  Slot* slot = SlotOf(handle);
  return slot != nullptr && offset <= slot->size && SeekTo(*slot, offset);
}

bool XF_SeekEnd(int handle, int32_t distance) {
  Slot* slot = SlotOf(handle);
  if (slot == nullptr) return false;
  const int64_t target = int64_t{slot->size} - distance;
  return target >= 0 && target <= slot->size && SeekTo(*slot, static_cast<uint32_t>(target));
}

uint32_t XF_Tell(int handle) {
  const Slot* slot = SlotOf(handle);
  return slot != nullptr ? slot->position : 0;
}

int XF_GetChar(int handle) {
  char byte = 0;
  if (!XF_Read(&byte, 1, handle)) return -1;
  return static_cast<signed char>(byte);
}

FILE* XF_GetStream(int handle) {
  const Slot* slot = SlotOf(handle);
  return slot != nullptr ? slot->stream : nullptr;
}

bool XF_Close(int handle) {
  Slot* slot = SlotOf(handle);
  if (slot == nullptr) return false;
  std::fclose(slot->stream);
  *slot = Slot{};
  return true;
}

void XF_ForgetArchives() { XfForgetArchives(); }

void XF_Shutdown() {
  for (int handle = 1; handle <= kHandleCount; ++handle) XF_Close(handle);
  XF_ForgetArchives();
}
