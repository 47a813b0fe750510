/*
 * Runs the real program through a shell and collects its combined output and exit status. Reads
 * what a capture wrote (PNG pictures and a WAV header) and JPEGs from the data set into plain
 * structures. Replays the tune offline to find the music order at each picture of a capture.
 * ReadDataPicture and TimelineOf both set XF's search path, and TimelineOf switches audio output
 * to offline and back to the device, so these calls change global state for whatever runs after
 * them.
 */
#include "capture_run.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "gfx/jpeg_reader.h"
#include "io/music_player.h"
#include "io/xf.h"
#include "platform/audio.h"
#include "support/test_files.h"

namespace audio = platform::audio;

namespace {

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // Each embedded quote becomes '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

uint32_t LittleEndian(const std::vector<unsigned char>& bytes, size_t at, int count) {
  uint32_t value = 0;
  // Reads from the highest byte down, shifting each one in. For example, bytes 44 AC 00 00 give
  // 0xAC44, which is 44100. The caller must make sure at + count is within the vector.
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& environment) {
  // The command looks like env NAME=value 'arg' ... 2>&1, so standard error arrives in the same
  // pipe as standard output.
  std::string command = environment.empty() ? "" : "env " + environment + " ";
  for (const std::string& argument : arguments) command += Quoted(argument) + " ";
  command += "2>&1";
  ProgramRun run;
  std::FILE* pipe = popen(command.c_str(), "r");
  // If popen fails, the run keeps exitCode -1 and empty output.
  if (pipe == nullptr) return run;
  char buffer[4096];
  while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, got);
  const int status = pclose(pipe);
  // A program ended by a signal also reports -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

double Picture::MeanLevel() const {
  // An empty picture gives 0 instead of dividing by zero.
  if (rgb.empty()) return 0.0;
  double sum = 0.0;
  for (uint8_t value : rgb) sum += value;
  return sum / static_cast<double>(rgb.size());
}

double Picture::DifferenceOver(const Picture& reference, double x0, double y0, double x1, double y1) const {
  // The inner part only: the rectangle's edges are blurred by filtering.
  constexpr double kInset = 0.1;
  // With the 0.1 inset, the rectangle 0 to 1 on a width of 320 is sampled from x 32 to 288, and
  // only every second row and column is used.
  const double left = (x0 + (x1 - x0) * kInset) * width;
  const double right = (x1 - (x1 - x0) * kInset) * width;
  const double top = (y0 + (y1 - y0) * kInset) * height;
  const double bottom = (y1 - (y1 - y0) * kInset) * height;
  double sum = 0.0;
  int samples = 0;
  for (int y = static_cast<int>(top); y < static_cast<int>(bottom); y += 2) {
    for (int x = static_cast<int>(left); x < static_cast<int>(right); x += 2) {
      // u and v give the pixel's place within the rectangle (0 to 1). They are scaled to the
      // reference's size and clamped so edge pixels stay inside it.
      const double u = ((x + 0.5) / width - x0) / (x1 - x0);
      const double v = ((y + 0.5) / height - y0) / (y1 - y0);
      const int rx = std::clamp(static_cast<int>(u * reference.width), 0, reference.width - 1);
      const int ry = std::clamp(static_cast<int>(v * reference.height), 0, reference.height - 1);
      for (int c = 0; c < 3; ++c) {
        const int mine = rgb[(static_cast<size_t>(y) * width + x) * 3 + c];
        const int theirs = reference.rgb[(static_cast<size_t>(ry) * reference.width + rx) * 3 + c];
        sum += std::abs(mine - theirs);
        ++samples;
      }
    }
  }
  // A rectangle too small to hold any sample reports the worst difference, 255.
  return samples > 0 ? sum / samples : 255.0;
}

Picture ReadPng(const std::filesystem::path& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  // On failure the picture stays empty, which callers check with Empty().
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  // The format must be set before PNG_IMAGE_SIZE, because the buffer size depends on it. libpng
  // then converts any stored format to three bytes per pixel. A row stride of 0 means tightly
  // packed rows.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb = std::move(pixels);
  return picture;
}

Picture ReadDataPicture(const std::filesystem::path& dataFolder, const char* name) {
  XF_SetSearchPath(dataFolder.c_str());
  Picture picture;
  const int handle = XF_Open(name);
  // A handle of 0 means the name was not found. The picture is filled only if both Start and
  // ReadRows succeed, and the handle is closed either way.
  if (handle == 0) return picture;
  JpegReader reader(handle, name);
  if (reader.Start(true, 1.0)) {
    std::vector<uint8_t> pixels(reader.ByteCount());
    if (reader.ReadRows(pixels.data())) {
      picture.width = reader.Width();
      picture.height = reader.Height();
      picture.rgb = std::move(pixels);
    }
  }
  XF_Close(handle);
  return picture;
}

WavInfo ReadWavInfo(const std::filesystem::path& path) {
  const std::vector<unsigned char> bytes = ReadFileBytes(path);
  WavInfo info;
  // Only the fixed 44-byte layout is accepted: RIFF at 0, "WAVEfmt " at 8 and "data" at 36.
  if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVEfmt ", 8) != 0 || std::memcmp(bytes.data() + 36, "data", 4) != 0) {
    return info;
  }
  info.channels = static_cast<int>(LittleEndian(bytes, 22, 2));
  info.sampleRate = static_cast<int>(LittleEndian(bytes, 24, 4));
  const uint32_t dataBytes = LittleEndian(bytes, 40, 4);
  // Format tag 1 at byte 20 and 16 bits at byte 34 are required. Requiring channels > 0 keeps the
  // frame division below from dividing by zero.
  const bool pcm16 = LittleEndian(bytes, 20, 2) == 1 && LittleEndian(bytes, 34, 2) == 16 && info.channels > 0;
  // Both size fields must match the file length exactly, so any extra chunk or a truncated file
  // makes the file invalid. For example, 176400 data bytes in stereo give 44100 frames.
  info.valid = pcm16 && LittleEndian(bytes, 4, 4) == bytes.size() - 8 && dataBytes == bytes.size() - 44;
  if (info.valid) info.frames = dataBytes / (2u * static_cast<uint32_t>(info.channels));
  return info;
}

TuneTimeline TimelineOf(const std::filesystem::path& dataFolder, const FrameRate& rate) {
  XF_SetSearchPath(dataFolder.c_str());
  audio::SelectOutput(audio::Output::kOffline);
  TuneTimeline timeline;
  if (!audio::Init(-1, audio::kSampleRate, 0)) return timeline;
  {
    // The player lives in its own scope so that it is destroyed before audio::Free.
    MusicPlayer player;
    if (player.Load("filter.pfarc") == 0) {
      player.Command(MusicPlayer::kPlay);
      std::vector<int16_t> samples;
      // Each picture renders the frames that rate gives for it. The loop stops once the music
      // channel is inactive, so that last chunk still adds to soundFrames but records no order.
      for (int64_t picture = 0;; ++picture) {
        const size_t frames = rate.AudioFramesBefore(picture, audio::kSampleRate);
        samples.resize(frames * audio::kChannels);
        timeline.soundFrames += audio::RenderOffline(samples.data(), frames);
        if (audio::ChannelIsActive(player.music) == 0) break;
        // The order is taken from the low 16 bits of the channel position.
        timeline.orders.push_back(static_cast<int>(audio::ChannelGetPosition(player.music) & 0xFFFF));
      }
    }
  }
  audio::Free();
  audio::SelectOutput(audio::Output::kDevice);
  return timeline;
}

int64_t FirstPictureOf(const TuneTimeline& timeline, int order) {
  // This finds the first picture whose order is at or past `order`. For example, orders {0, 0, 1,
  // 3} with order 2 give index 3.
  const auto found = std::find_if(timeline.orders.begin(), timeline.orders.end(),
                                  [order](int shown) { return shown >= order; });
  return found == timeline.orders.end() ? -1 : found - timeline.orders.begin();
}

std::string PictureName(int64_t index) {
  char name[32];
  // The index is zero-padded to six digits, so 42 gives frame000042.png.
  std::snprintf(name, sizeof name, "frame%06lld.png", static_cast<long long>(index));
  return name;
}
