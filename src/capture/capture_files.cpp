// PNG pictures through libpng and WAV sound with its 44-byte header, both
// removed again when they could not be written whole.
#include "capture/capture_files.h"

#include <png.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

constexpr int kBytesPerSample = 2;
constexpr size_t kWavHeaderBytes = 44;
// Pictures are written once and looked at many times, but a show has thousands
// of them: a quick level compresses nearly as well as the thorough ones.
constexpr int kPngCompressionLevel = 3;

std::string CannotWrite(const std::filesystem::path& path, const char* why) {
  return "cannot write \"" + path.string() + "\": " + why;
}

size_t PlainWrite(const void* data, size_t size, size_t count, std::FILE* file) {
  return std::fwrite(data, size, count, file);
}

FileWriter fileWriter = PlainWrite;

size_t Write(const void* data, size_t size, size_t count, std::FILE* file) {
  // A null pointer is no buffer even for nothing to write.
  return count == 0 ? 0 : fileWriter(data, size, count, file);
}

// libpng's writing through the writer; a short write is a libpng error, whose
// message then says why.
void WritePngBytes(png_structp png, png_bytep data, size_t length) {
  auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
  if (Write(data, 1, length, file) != length) png_error(png, std::strerror(errno));
}

void FlushPng(png_structp png) { std::fflush(static_cast<std::FILE*>(png_get_io_ptr(png))); }

void RemoveQuietly(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

void PutLittleEndian(std::string* out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// libpng's own errors end in a longjmp; the message is kept for the report.
void KeepPngError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

// Encodes the picture into the open `file`; false with `why` set on failure.
bool EncodePng(std::FILE* file, const uint8_t* rgba, int width, int height, std::string* why) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, why, KeepPngError, IgnorePngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // Nothing below owns anything a jump back here would leak besides the two
  // structures destroyed on both paths.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, file, WritePngBytes, FlushPng);
  png_set_compression_level(png, kPngCompressionLevel);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The rows hold four bytes a pixel; libpng leaves the fourth out.
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  const size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) png_write_row(png, rgba + static_cast<size_t>(y) * stride);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void SetCaptureFileWriter(FileWriter writer) { fileWriter = writer != nullptr ? writer : PlainWrite; }

bool WritePngFile(const std::filesystem::path& path, const uint8_t* rgba, int width, int height,
                  std::string* error) {
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  if (file == nullptr) {
    *error = CannotWrite(path, std::strerror(errno));
    return false;
  }
  std::string why = "the picture could not be encoded";
  const bool encoded = EncodePng(file, rgba, width, height, &why);
  const bool closed = std::fclose(file) == 0;
  if (encoded && closed) return true;
  if (encoded) why = std::strerror(errno);
  RemoveQuietly(path);
  *error = CannotWrite(path, why.c_str());
  return false;
}

std::string WavHeader(int sampleRate, int channels, uint64_t frames) {
  const uint64_t dataBytes = frames * static_cast<uint64_t>(channels) * kBytesPerSample;
  std::string header;
  header += "RIFF";
  PutLittleEndian(&header, dataBytes + kWavHeaderBytes - 8, 4);
  header += "WAVEfmt ";
  PutLittleEndian(&header, 16, 4);  // the size of the format record
  PutLittleEndian(&header, 1, 2);   // PCM
  PutLittleEndian(&header, static_cast<uint64_t>(channels), 2);
  PutLittleEndian(&header, static_cast<uint64_t>(sampleRate), 4);
  PutLittleEndian(&header, static_cast<uint64_t>(sampleRate) * channels * kBytesPerSample, 4);
  PutLittleEndian(&header, static_cast<uint64_t>(channels) * kBytesPerSample, 2);
  PutLittleEndian(&header, 8 * kBytesPerSample, 2);
  header += "data";
  PutLittleEndian(&header, dataBytes, 4);
  return header;
}

WavFile::~WavFile() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  RemoveQuietly(path_);
}

bool WavFile::Open(const std::filesystem::path& path, int sampleRate, int channels, std::string* error) {
  path_ = path;
  sampleRate_ = sampleRate;
  channels_ = channels;
  frames_ = 0;
  file_ = std::fopen(path.string().c_str(), "wb");
  if (file_ == nullptr) {
    *error = CannotWrite(path, std::strerror(errno));
    return false;
  }
  // The sizes are not known yet: Finish writes the header again.
  const std::string header = WavHeader(sampleRate, channels, 0);
  if (Write(header.data(), 1, header.size(), file_) != header.size()) return Fail(error);
  return true;
}

bool WavFile::Append(const int16_t* samples, size_t frames, std::string* error) {
  // A RIFF file counts its bytes in 32 bits.
  const uint64_t limit = (std::numeric_limits<uint32_t>::max() - kWavHeaderBytes) /
                         (static_cast<uint64_t>(channels_) * kBytesPerSample);
  if (frames_ + frames > limit) {
    errno = EFBIG;
    return Fail(error);
  }
  static_assert(std::endian::native == std::endian::little, "WAV samples are little-endian as in memory");
  const size_t count = frames * static_cast<size_t>(channels_);
  if (Write(samples, sizeof(int16_t), count, file_) != count) return Fail(error);
  frames_ += frames;
  return true;
}

bool WavFile::Finish(std::string* error) {
  const std::string header = WavHeader(sampleRate_, channels_, frames_);
  if (std::fseek(file_, 0, SEEK_SET) != 0 ||
      Write(header.data(), 1, header.size(), file_) != header.size()) {
    return Fail(error);
  }
  const int closed = std::fclose(file_);
  file_ = nullptr;
  if (closed != 0) {
    *error = CannotWrite(path_, std::strerror(errno));
    RemoveQuietly(path_);
    return false;
  }
  return true;
}

bool WavFile::Fail(std::string* error) {
  *error = CannotWrite(path_, std::strerror(errno));
  std::fclose(file_);
  file_ = nullptr;
  RemoveQuietly(path_);
  return false;
}
