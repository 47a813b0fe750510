#include "generated_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "support/test_files.h"

bool RunGenerator(const std::filesystem::path& out) {
  const std::string command = std::string(VANTARIS_DATAGEN) + " '" + out.string() + "' > /dev/null";
  return std::system(command.c_str()) == 0;
}

const std::filesystem::path& GeneratedFolder() {
  static const auto folder = [] {
    auto dir = std::make_unique<TempDir>();
    if (!RunGenerator(dir->Path())) ADD_FAILURE() << "the generator failed";
    return dir;
  }();
  return folder->Path();
}

std::vector<std::string> FilesUnder(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), folder).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}
