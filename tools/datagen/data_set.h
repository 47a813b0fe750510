// DataSet: everything the generator makes, gathered in memory before it is
// written: the files of the show by their path in the data folder ("back/tlo2_t.jpg",
// with '/' between folders), and, for the contact sheet, every picture as it was
// drawn.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "image.h"

struct DataFile {
  std::string path;  // relative, '/' between folders
  std::vector<uint8_t> bytes;
};

struct SheetEntry {
  std::string path;
  Image picture;
};

class DataSet {
 public:
  void AddFile(const std::string& path, std::vector<uint8_t> bytes);
  // Encodes `picture` as JPEG (one component for a grey picture) and keeps it for
  // the contact sheet. `fineText` keeps full colour resolution (4:4:4).
  void AddPicture(const std::string& path, const Image& picture, bool fineText = false);

  // Files in path order (the order of the archive's directories).
  const std::map<std::string, std::vector<uint8_t>>& Files() const { return files_; }
  const std::vector<SheetEntry>& Sheet() const { return sheet_; }

 private:
  std::map<std::string, std::vector<uint8_t>> files_;
  std::vector<SheetEntry> sheet_;
};

// Writes `bytes` to `path` through a temporary file renamed into place, so that a
// reader (or a second build running the generator) never sees half a file.
// Returns false when the file could not be written.
bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
