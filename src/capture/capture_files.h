// The files a capture writes itself: PNG pictures and the WAV of its sound
// (16-bit stereo PCM). Each is whole or absent: a writer that fails, or is
// dropped before it finished, removes its file, so no half file looks whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// Every byte of these files goes through one writer, fwrite's twin: tests put a
// failing one here to see a full disk handled. Null restores fwrite.
using FileWriter = size_t (*)(const void* data, size_t size, size_t count, std::FILE* file);
void SetCaptureFileWriter(FileWriter writer);

// Writes width x height RGBA pixels (rows top first; the alpha is left out) as
// an RGB PNG file. False, with `error` saying why, when it could not be written.
bool WritePngFile(const std::filesystem::path& path, const uint8_t* rgba, int width, int height,
                  std::string* error);

class WavFile {
 public:
  WavFile() = default;
  // Removes the file when Finish has not succeeded.
  ~WavFile();
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;

  // Creates the file for sound at `sampleRate` with `channels` channels.
  bool Open(const std::filesystem::path& path, int sampleRate, int channels, std::string* error);
  // Appends `frames` frames of interleaved samples.
  bool Append(const int16_t* samples, size_t frames, std::string* error);
  // Writes the final sizes into the header and closes the file.
  bool Finish(std::string* error);

  uint64_t Frames() const { return frames_; }

 private:
  bool Fail(std::string* error);

  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  int channels_ = 0;
  int sampleRate_ = 0;
  uint64_t frames_ = 0;
};

// A WAV file's header: 44 bytes for `frames` frames of 16-bit samples.
std::string WavHeader(int sampleRate, int channels, uint64_t frames);
