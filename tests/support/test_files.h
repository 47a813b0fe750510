// Scratch folders for tests that write files: each TempDir is a new folder under
// the system's temporary directory, removed with everything in it at the end.
// With `enter`, the process works inside it until the TempDir goes away.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class TempDir {
 public:
  explicit TempDir(bool enter = false);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Writes `bytes` to `relative` (folders made as needed); returns the full path.
  std::filesystem::path Write(const std::string& relative, const std::vector<unsigned char>& bytes) const;
  std::filesystem::path Write(const std::string& relative, const std::string& text) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// The whole content of a file (empty when it can't be read).
std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& path);
