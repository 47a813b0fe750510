// Reading and writing whole files with one clear reason on failure.
#include "writers/whole_file.h"

#include <fstream>
#include <iterator>

// The status query goes through `code`, so a missing path, a folder or a failed query all land
// here as false instead of throwing.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>* bytes, std::string* error) {
  std::error_code code;
  if (!std::filesystem::is_regular_file(path, code)) {
    *error = "not a readable file: " + path.string();
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    *error = "cannot read " + path.string();
    return false;
  }
  return true;
}

bool WriteWholeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer first, so a failure on the last buffered bytes also sets the fail
  // state that the check below reads.
  out.close();
  if (!out) {
    *error = "cannot write " + path.string();
    return false;
  }
  return true;
}
