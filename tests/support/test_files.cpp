/*
 * TempDir makes a uniquely named scratch folder and can switch the working directory into it. On
 * destruction it switches back before deleting the folder, and Write puts files inside it.
 */
#include "support/test_files.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

TempDir::TempDir(bool enter) {
  std::random_device seed;
  const auto base = std::filesystem::temp_directory_path();
  // create_directory returns false when the name is taken, so another random suffix is tried, up
  // to 100 times before throwing.
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("vantaris-test-" + std::to_string(seed()));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      break;
    }
  }
  if (path_.empty()) throw std::runtime_error("cannot create a temporary folder");
  if (enter) {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Errors are ignored because a destructor that throws would end the program; switching back
  // comes first, so the folder is no longer the working directory when it is removed.
  if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::Write(const std::string& relative,
                                     const std::vector<unsigned char>& bytes) const {
  const auto full = path_ / relative;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return full;
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& text) const {
  return Write(relative, std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
