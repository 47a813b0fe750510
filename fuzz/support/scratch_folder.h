// A folder of one fuzz target's own for the files it hands to the readers: under
// the temporary folder, named after the target and the process so that parallel
// runs never share one, and removed at exit. Targets keep it in a static.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "io/xf.h"

class ScratchFolder {
 public:
  // How the readers find the input in it: by a name on XF's search path, or by
  // a name relative to the current folder, which this folder then becomes.
  enum Lookup { kOnXfSearchPath, kAsCurrentFolder };

  ScratchFolder(const std::string& target, Lookup lookup)
      : path_(std::filesystem::temp_directory_path() /
              ("vantaris-fuzz-" + target + "-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
    if (lookup == kOnXfSearchPath) XF_SetSearchPath(path_.c_str());
    if (lookup == kAsCurrentFolder) std::filesystem::current_path(path_);
  }

  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The current folder is left before it goes.
  ~ScratchFolder() {
    std::error_code ignored;
    if (std::filesystem::current_path(ignored) == path_) {
      std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    }
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
