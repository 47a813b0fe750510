// Finding and opening disk files by names that may use '\' and differ in case.
#include "io/disk_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include "io/xda_format.h"

namespace {

namespace fs = std::filesystem;

bool IsRegularFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The name inside `folder` equal to `wanted` without regard to case; the first in
// sorted order when several are, so the choice never depends on directory order.
std::optional<std::string> MatchInFolder(const fs::path& folder, const std::string& wanted) {
  std::error_code error;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error);
  std::vector<std::string> matches;
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::string name = it->path().filename().string();
    if (xda::SameName(name, wanted)) matches.push_back(std::move(name));
  }
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end());
}

std::string FindIgnoringCase(const fs::path& path) {
  fs::path found = path.root_path();
  for (const fs::path& component : path.relative_path()) {
    const std::string name = component.string();
    std::error_code error;
    if (name.empty() || name == "." || name == ".." || fs::exists(found / component, error)) {
      found /= component;
      continue;
    }
    const auto match = MatchInFolder(found, name);
    if (!match) return {};
    found /= *match;
  }
  return IsRegularFile(found) ? found.string() : std::string();
}

// A server's share ("\\nas\demos\..."), which Windows names from its two
// leading separators. The standard library of the Windows build sees no root
// in such a name: left to it, it would be joined to the working folder's drive
// and lose a separator.
bool IsShareName(const std::string& path) {
  constexpr bool kWindowsNames = fs::path::preferred_separator == L'\\';
  const auto separator = [](char c) { return c == '/' || c == '\\'; };
  return kWindowsNames && path.size() > 2 && separator(path[0]) && separator(path[1]) && !separator(path[2]);
}

}  // namespace

std::string FindDiskFile(const std::string& name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  // A name ending in a separator names a folder (or an archive entry with an
  // empty name), never a file.
  if (path.empty() || path.back() == '/') return {};
  if (IsRegularFile(path)) return path;
  return FindIgnoringCase(path);
}

FILE* OpenDiskFile(const std::string& path, uint32_t* size) {
  FILE* stream = std::fopen(path.c_str(), "rb");
  if (stream == nullptr) return nullptr;
  struct stat status {};
  if (fstat(fileno(stream), &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<uint64_t>(status.st_size) > std::numeric_limits<uint32_t>::max()) {
    std::fclose(stream);
    return nullptr;
  }
  *size = static_cast<uint32_t>(status.st_size);
  return stream;
}

std::string NormalDiskPath(const std::string& path) {
  if (!IsShareName(path)) return fs::path(path).lexically_normal().string();
  const std::string share = fs::path(path.substr(1)).lexically_normal().string();
  return share.substr(0, 1) + share;
}

std::string AbsoluteDiskPath(const std::string& path) {
  if (fs::path(path).is_absolute() || IsShareName(path)) return path;
  std::error_code error;
  return (fs::current_path(error) / path).string();
}
