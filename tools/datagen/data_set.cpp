// DataSet: the generated files in memory, and writing a file safely.
#include "data_set.h"

#include <fstream>
#include <system_error>
#include <unistd.h>

#include "writers/jpeg_writer.h"

void DataSet::AddFile(const std::string& path, std::vector<uint8_t> bytes) {
  files_[path] = std::move(bytes);
}

void DataSet::AddPicture(const std::string& path, const Image& picture, bool fineText) {
  JpegOptions options;
  options.quality = 90;
  options.fullChroma = fineText;
  const std::vector<uint8_t> pixels = picture.ToBytes();
  AddFile(path, EncodeJpeg(pixels.data(), picture.Width(), picture.Height(), picture.Channels(), options));
  sheet_.push_back({path, picture});
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  // The process id keeps two generators that run at once from sharing a temporary.
  std::filesystem::path temporary = path;
  temporary += ".tmp" + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::filesystem::rename(temporary, path, error);
  if (!error) return true;
  std::filesystem::remove(temporary, error);
  return false;
}
