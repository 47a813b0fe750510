// Where a capture's pictures and sound go. A capture first writes its sound to
// the output's sound file (when it has one), then hands over the pictures one by
// one, and finally finishes the output, or abandons it after a failure so that
// nothing half-made is left looking whole.
//   - a folder: numbered PNG pictures "frame000000.png"... and "sound.wav",
//     written into "<folder>.part" and moved into the folder only on success;
//   - a video file (.mp4 and .mkv: H.264 and AAC; .webm: VP9 and Opus): the
//     ffmpeg program encodes the pictures it reads from a pipe together with the
//     sound, into a temporary file renamed to the real name only on success;
//   - nothing at all (for measuring the capture itself).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "capture/capture_settings.h"

// One picture of the show with the instant and music position it shows.
struct CapturedPicture {
  const uint8_t* rgba = nullptr;  // width x height pixels of 4 bytes, rows top first
  int width = 0;
  int height = 0;
  int64_t number = 0;    // 0 for the first picture of the capture
  double time = 0.0;     // the demo clock, seconds
  int32_t position = 0;  // the music position, order << 16 | row
};

class CaptureOutput {
 public:
  virtual ~CaptureOutput() = default;

  // Makes the output ready to receive (folders, tools). False with `error` set.
  virtual bool Prepare(std::string* error) = 0;
  // Where the capture writes its sound as a WAV file before any picture; empty
  // for an output without sound.
  virtual std::filesystem::path SoundFile() const = 0;
  // The sound is written and `pictures` pictures will follow.
  virtual bool Begin(int64_t pictures, std::string* error) = 0;
  virtual bool Add(const CapturedPicture& picture, std::string* error) = 0;
  // Makes the output whole.
  virtual bool Finish(std::string* error) = 0;
  // After a failure: stops any work and removes what would pretend to be whole.
  virtual void Abandon() = 0;
  // Where the result is, for people.
  virtual std::string Where() const = 0;
};

// Keeps nothing; it only counts what it was given.
class NullOutput : public CaptureOutput {
 public:
  bool Prepare(std::string*) override { return true; }
  std::filesystem::path SoundFile() const override { return {}; }
  bool Begin(int64_t, std::string*) override { return true; }
  bool Add(const CapturedPicture&, std::string*) override {
    ++pictures;
    return true;
  }
  bool Finish(std::string*) override { return true; }
  void Abandon() override {}
  std::string Where() const override { return "nowhere (null output)"; }

  int64_t pictures = 0;
};

// A container ffmpeg writes, chosen by the file name's extension.
struct VideoFormat {
  const char* extension;  // ".mp4"
  const char* muxer;      // ffmpeg's name of the container
  std::vector<const char*> codecArguments;
};

// The format for a file name ending in .mp4, .mkv or .webm (in any case); null otherwise.
const VideoFormat* VideoFormatFor(const std::filesystem::path& file);

// ffmpeg's command line: raw RGBA pictures of `settings`' size and rate on its
// standard input, the sound from `sound`, the result into `output` in `format`.
std::vector<std::string> EncoderArguments(const VideoFormat& format, const CaptureSettings& settings,
                                          const std::filesystem::path& sound,
                                          const std::filesystem::path& output);

// The output `settings.output` names: a video file for a video extension, a
// folder for an existing folder or a name without extension. Null, with `error`
// saying why, for any other name and for odd sizes of video (the encoders want
// even ones).
std::unique_ptr<CaptureOutput> MakeCaptureOutput(const CaptureSettings& settings, std::string* error);
