// DataFolder and the data set's files, listed from disk.
#include "data_set.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

const std::string& DataFolder() {
  // Taken once, on the first call, from the build's VANTARIS_DATA definition.
  static const std::string folder = VANTARIS_DATA;
  return folder;
}

std::vector<std::string> DataFiles(const std::string& extension) {
  std::vector<std::string> names;
  // Walks every subfolder and makes each name relative to the data folder, with '/' turned to '\',
  // so DataFolder()/back/x.jpg becomes back\x.jpg. The names are then sorted, so their order does
  // not depend on the file system.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(DataFolder())) {
    if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
    std::string name = entry.path().lexically_relative(DataFolder()).string();
    std::replace(name.begin(), name.end(), '/', '\\');
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string DataPath(const std::string& name) {
  std::string relative = name;
  // Undoes the DataFiles spelling before joining the name to the folder.
  std::replace(relative.begin(), relative.end(), '\\', '/');
  return (fs::path(DataFolder()) / relative).string();
}
