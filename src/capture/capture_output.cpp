// The folder and video outputs, the containers ffmpeg writes with their codecs,
// and the choice of output by name.
#include "capture/capture_output.h"

#include <strings.h>

#include <array>
#include <cstdio>
#include <system_error>

#include "capture/capture_files.h"
#include "platform/pipe_process.h"

namespace {

namespace fs = std::filesystem;

const std::array<VideoFormat, 3> kVideoFormats = {{
    {".mp4", "mp4",
     {"-c:v", "libx264", "-preset", "medium", "-crf", "18", "-pix_fmt", "yuv420p", "-c:a", "aac",
      "-b:a", "192k", "-movflags", "+faststart"}},
    {".mkv", "matroska",
     {"-c:v", "libx264", "-preset", "medium", "-crf", "18", "-pix_fmt", "yuv420p", "-c:a", "aac",
      "-b:a", "192k"}},
    {".webm", "webm",
     {"-c:v", "libvpx-vp9", "-crf", "32", "-b:v", "0", "-row-mt", "1", "-pix_fmt", "yuv420p",
      "-c:a", "libopus", "-b:a", "160k"}},
}};

constexpr const char* kEncoder = "ffmpeg";

void RemoveQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// Numbered PNG pictures and the sound as WAV in one folder. They are written
// into a folder of their own beside it, whose content moves into the wanted
// folder only once the capture is whole.
class FolderOutput : public CaptureOutput {
 public:
  explicit FolderOutput(const fs::path& folder)
      : asked_(folder.string()), folder_(WithoutTrailingSlash(folder)), partial_(folder_.string() + ".part") {}

  bool Prepare(std::string* error) override {
    std::error_code failure;
    fs::remove_all(partial_, failure);  // what an earlier, killed capture left
    fs::create_directories(partial_, failure);
    if (failure) *error = "cannot make the folder \"" + partial_.string() + "\": " + failure.message();
    return !failure;
  }
  fs::path SoundFile() const override { return partial_ / kSoundName; }
  bool Begin(int64_t, std::string*) override { return true; }
  bool Add(const CapturedPicture& picture, std::string* error) override {
    char name[32];
    std::snprintf(name, sizeof name, "frame%06lld.png", static_cast<long long>(picture.number));
    return WritePngFile(partial_ / name, picture.rgba, picture.width, picture.height, error);
  }
  bool Finish(std::string* error) override {
    std::error_code failure;
    // A folder that does not exist yet, or an empty one, is replaced whole.
    fs::rename(partial_, folder_, failure);
    if (failure) MoveEachInto(folder_, &failure);
    if (failure) {
      *error = "cannot move the pictures from \"" + partial_.string() + "\" to \"" + folder_.string() +
               "\": " + failure.message();
      return false;
    }
    return true;
  }
  void Abandon() override {
    std::error_code ignored;
    fs::remove_all(partial_, ignored);
  }
  std::string Where() const override { return asked_; }

 private:
  static constexpr const char* kSoundName = "sound.wav";

  // "frames/" names the folder "frames", beside which the partial one lies.
  static fs::path WithoutTrailingSlash(const fs::path& folder) {
    return folder.has_filename() ? folder : folder.parent_path();
  }

  // Into a folder that already holds files: each file moves on its own.
  void MoveEachInto(const fs::path& folder, std::error_code* failure) const {
    failure->clear();
    fs::create_directories(folder, *failure);
    for (fs::directory_iterator it(partial_, *failure); !*failure && it != fs::directory_iterator();
         it.increment(*failure)) {
      fs::rename(it->path(), folder / it->path().filename(), *failure);
    }
    if (!*failure) fs::remove(partial_, *failure);
  }

  std::string asked_;  // the name as given
  fs::path folder_;
  fs::path partial_;  // where the pictures are written until the capture is whole
};

// A video file made by ffmpeg from a pipe of pictures and a WAV written first.
class VideoOutput : public CaptureOutput {
 public:
  VideoOutput(const VideoFormat& format, const CaptureSettings& settings)
      : format_(format),
        settings_(settings),
        file_(settings.output),
        partial_(file_.string() + ".part"),
        sound_(file_.string() + ".sound.wav") {}

  bool Prepare(std::string* error) override {
    if (platform::PipeProcess::OnPath(kEncoder)) return true;
    *error = std::string(kEncoder) + " was not found on PATH; it is needed to write " + file_.string() +
             " (a folder name gives PNG pictures and a WAV instead)";
    return false;
  }
  fs::path SoundFile() const override { return sound_; }
  bool Begin(int64_t, std::string* error) override {
    return encoder_.Start(EncoderArguments(format_, settings_, sound_, partial_), error);
  }
  bool Add(const CapturedPicture& picture, std::string* error) override {
    const size_t bytes = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4;
    if (encoder_.Write(picture.rgba, bytes)) return true;
    // It stopped reading: its exit tells why.
    if (encoder_.Finish(error)) *error = std::string(kEncoder) + " stopped reading pictures";
    return false;
  }
  bool Finish(std::string* error) override {
    if (!encoder_.Finish(error)) return false;
    std::error_code failure;
    fs::rename(partial_, file_, failure);
    if (failure) {
      *error = "cannot rename \"" + partial_.string() + "\" to \"" + file_.string() + "\": " + failure.message();
      return false;
    }
    RemoveQuietly(sound_);
    return true;
  }
  void Abandon() override {
    encoder_.Stop();
    RemoveQuietly(partial_);
    RemoveQuietly(sound_);
  }
  std::string Where() const override { return file_.string(); }

 private:
  const VideoFormat& format_;
  CaptureSettings settings_;
  fs::path file_;
  fs::path partial_;  // what ffmpeg writes until it has succeeded
  fs::path sound_;
  platform::PipeProcess encoder_;
};

bool HasExtension(const fs::path& name) {
  const std::string last = name.filename().string();
  return last.find('.', 1) != std::string::npos;
}

}  // namespace

const VideoFormat* VideoFormatFor(const fs::path& file) {
  const std::string extension = file.extension().string();
  for (const VideoFormat& format : kVideoFormats) {
    if (strcasecmp(extension.c_str(), format.extension) == 0) return &format;
  }
  return nullptr;
}

std::vector<std::string> EncoderArguments(const VideoFormat& format, const CaptureSettings& settings,
                                          const fs::path& sound, const fs::path& output) {
  std::vector<std::string> arguments = {
      kEncoder, "-hide_banner", "-loglevel", "error", "-nostats", "-y",
      "-f", "rawvideo", "-pix_fmt", "rgba",
      "-s", std::to_string(settings.width) + "x" + std::to_string(settings.height),
      "-framerate", std::to_string(settings.rate.numerator) + "/" + std::to_string(settings.rate.denominator),
      "-i", "pipe:0", "-i", sound.string(), "-map", "0:v", "-map", "1:a"};
  arguments.insert(arguments.end(), format.codecArguments.begin(), format.codecArguments.end());
  arguments.insert(arguments.end(), {"-f", format.muxer, output.string()});
  return arguments;
}

std::unique_ptr<CaptureOutput> MakeCaptureOutput(const CaptureSettings& settings, std::string* error) {
  const fs::path name = settings.output;
  if (const VideoFormat* format = VideoFormatFor(name)) {
    if (settings.width % 2 != 0 || settings.height % 2 != 0) {
      *error = "a video wants an even width and height, not " + std::to_string(settings.width) + "x" +
               std::to_string(settings.height);
      return nullptr;
    }
    return std::make_unique<VideoOutput>(*format, settings);
  }
  std::error_code ignored;
  if (fs::is_directory(name, ignored) || !HasExtension(name)) return std::make_unique<FolderOutput>(name);
  *error = "-capture wants a folder or a .mp4, .mkv or .webm file, not \"" + settings.output + "\"";
  return nullptr;
}
