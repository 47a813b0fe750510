/*
 * Helpers that the data-set tests share. RunGenerator runs the generator command that the build
 * supplies in VANTARIS_DATAGEN, with a given output folder. GeneratedFolder gives the folder the
 * build filled, from VANTARIS_GENERATED. FilesUnder lists a tree's regular files in a fixed order,
 * and TestNameOf turns one of those paths into a test name.
 */
#include "generated_data.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

bool RunGenerator(const std::filesystem::path& out) {
  // The output path is wrapped in single quotes for the shell and the generator's standard output
  // is thrown away; success is a zero status from std::system.
  const std::string command = std::string(VANTARIS_DATAGEN) + " '" + out.string() + "' > /dev/null";
  return std::system(command.c_str()) == 0;
}

const std::filesystem::path& GeneratedFolder() {
  // A function-local static, built on the first call and shared by every later one.
  static const std::filesystem::path folder = VANTARIS_GENERATED;
  return folder;
}

std::vector<std::string> FilesUnder(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  // Folders themselves are skipped, and the paths are made relative with '/' separators; sorting
  // keeps the list independent of the order in which the directory is read.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), folder).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

std::string TestNameOf(std::string path) {
  for (char& c : path)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return path;
}
