// The capture's two passes over the picture grid (the sound, then the pictures
// drawn by the engine on the offscreen surface) and the lines it reports.
#include "capture/capture.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "capture/capture_files.h"
#include "capture/capture_progress.h"
#include "base/error_report.h"
#include "engine/engine.h"
#include "engine/fast_forward.h"
#include "io/data_places.h"
#include "io/music_player.h"
#include "io/xf.h"
#include "platform/audio.h"
#include "platform/capture_surface.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/window.h"

namespace {

namespace audio = platform::audio;
namespace fs = std::filesystem;

constexpr int kFailedExitCode = 1;
constexpr int kBadOptionExitCode = 2;
constexpr const char* kMusicFile = "filter.pfarc";

// Where the pictures of a capture lie on the grid.
struct PictureSpan {
  int64_t first = 0;     // the grid index of the first picture
  int64_t pictures = 0;  // how many there are
};

// The sound frames to render before picture `index` of a capture starting at `first`.
size_t SoundBefore(const FrameRate& rate, int64_t index, int64_t first) {
  return index == first ? 0 : static_cast<size_t>(rate.AudioFramesBefore(index, audio::kSampleRate));
}

bool Fail(std::string* error, std::string why) {
  *error = std::move(why);
  return false;
}

// Plays the music through on the grid: what lies before the start order is
// skipped, the rest written to `soundFile` (unless empty). Fills `span`.
bool RunSoundPass(const CaptureSettings& settings, const fs::path& soundFile, PictureSpan* span,
                  std::string* error) {
  MusicPlayer player;
  const int loaded = player.Load(kMusicFile);
  if (loaded != 0) return Fail(error, std::string("cannot load \"") + kMusicFile + "\": " + ResultMessage(loaded));
  player.Command(MusicPlayer::kPlay);
  span->first = SkipToOrder(player.music, settings.fromOrder, settings.rate, [](int64_t, int32_t) {});
  span->pictures = 0;
  WavFile wav;
  const bool keep = !soundFile.empty();
  if (keep && !wav.Open(soundFile, audio::kSampleRate, audio::kChannels, error)) return false;
  std::vector<int16_t> samples;
  for (int64_t index = span->first;; ++index) {
    const size_t frames = SoundBefore(settings.rate, index, span->first);
    samples.resize(frames * audio::kChannels);
    const size_t heard = audio::RenderOffline(samples.data(), frames);
    if (keep && !wav.Append(samples.data(), heard, error)) return false;
    // The picture at an instant after the music's end is not part of the show.
    if (audio::ChannelIsActive(player.music) == 0) break;
    ++span->pictures;
  }
  return !keep || wav.Finish(error);
}

// The timer's counter on the grid: one count per picture's share of a second,
// read from the index of the picture being drawn.
CounterSource GridCounter(const FrameRate& rate, const int64_t* index) {
  return {[rate](uint64_t* frequency) {
            *frequency = static_cast<uint64_t>(rate.numerator);
            return true;
          },
          [rate, index](uint64_t* count) {
            // One more than the picture's count: a counter never reads 0.
            *count = static_cast<uint64_t>(*index * rate.denominator) + 1;
            return true;
          },
          [] { return uint32_t{0}; }};
}

int64_t IgnoreMessages(platform::Window*, uint32_t, uint64_t, int64_t) { return 0; }

// True when the process was asked to end (Ctrl+C, a session's end) or the show
// reported a fatal error; the queue is emptied on the way.
bool StopAsked() {
  platform::Message message;
  bool asked = false;
  while (platform::PeekMessage(&message, true)) {
    asked = asked || message.id == platform::kMsgClose || message.id == platform::kMsgQuit;
  }
  return asked;
}

// The show drawn on an offscreen surface, picture by picture, on the grid.
class PicturePass {
 public:
  PicturePass(const CaptureSettings& settings, platform::Window* window)
      : settings_(settings),
        engine_(EngineSettings{window, settings.width, settings.height, 0, false, 0, settings.quality}),
        rgba_(static_cast<size_t>(settings.width) * static_cast<size_t>(settings.height) * 4) {
    engine_.timer = std::make_unique<Timer>(GridCounter(settings.rate, &index_));
    platform::OverrideMilliseconds(
        [this] { return static_cast<uint32_t>(settings_.rate.TimeAt(index_) * 1000.0); });
  }
  ~PicturePass() {
    // The stop steps free the stages and close the display, also after a failure.
    if (engine_.state != Engine::kFinished) {
      engine_.state = Engine::kStop;
      engine_.Frame();
    }
    platform::OverrideMilliseconds({});
    StopAsked();
  }

  bool Run(const PictureSpan& span, CaptureOutput& output, CaptureProgress& progress, std::string* error) {
    engine_.Frame();  // opens the surface, loads the data, starts the music and the clock
    if (engine_.state != Engine::kRun) return Fail(error, "the show could not start");
    if (settings_.fromOrder > 0) FastForward(*engine_.demo, engine_.music->music, settings_.fromOrder, settings_.rate);
    std::vector<int16_t> dropped;
    for (index_ = span.first;; ++index_) {
      const size_t frames = SoundBefore(settings_.rate, index_, span.first);
      dropped.resize(frames * audio::kChannels);
      audio::RenderOffline(dropped.data(), frames);
      engine_.Frame();
      if (engine_.state != Engine::kRun) return true;  // the music has ended
      const int64_t number = index_ - span.first;
      if (!output.Add(Picture(number), error)) return false;
      progress.Update(number + 1);
      if (StopAsked()) return Fail(error, "interrupted");
    }
  }

 private:
  CapturedPicture Picture(int64_t number) {
    platform::ReadPicture(settings_.width, settings_.height, rgba_.data());
    return {rgba_.data(), settings_.width, settings_.height, number, settings_.rate.TimeAt(index_),
            engine_.demo->musicPos};
  }

  CaptureSettings settings_;
  int64_t index_ = 0;  // the grid index of the picture being drawn
  Engine engine_;
  std::vector<uint8_t> rgba_;
};

bool RunPicturePass(const CaptureSettings& settings, const PictureSpan& span, CaptureOutput& output,
                    std::string* error) {
  platform::Window* window = platform::CreateAppWindow("Vantaris Tessary", settings.width, settings.height,
                                                       platform::ImageView{}, IgnoreMessages);
  if (window == nullptr) return Fail(error, "cannot make an offscreen surface to draw on");
  CaptureProgress progress(stderr, span.pictures, isatty(STDERR_FILENO) != 0);
  bool drawn = false;
  {
    PicturePass pass(settings, window);
    drawn = pass.Run(span, output, progress, error);
  }
  progress.End();
  platform::DestroyAppWindow(window);
  return drawn;
}

bool Capture(const CaptureSettings& settings, CaptureOutput& output, PictureSpan* span, std::string* error) {
  const char* why = "";
  if (!platform::StartOffscreenVideo(&why)) return Fail(error, std::string("no offscreen video: ") + why);
  XF_Init();
  if (std::string missing = MissingDataLine(kMusicFile); !missing.empty()) return Fail(error, std::move(missing));
  if (!output.Prepare(error)) return false;
  if (!RunSoundPass(settings, output.SoundFile(), span, error)) return false;
  if (span->pictures == 0) {
    return Fail(error, "the music ends before order " + std::to_string(settings.fromOrder));
  }
  return output.Begin(span->pictures, error) && RunPicturePass(settings, *span, output, error) &&
         output.Finish(error);
}

}  // namespace

int CaptureShow(const CaptureSettings& settings, CaptureOutput& output) {
  // Nobody watches a capture: a report is said on standard error, never waited for.
  platform::ForbidDialogs();
  audio::SelectOutput(audio::Output::kOffline);
  if (!audio::Init(-1, audio::kSampleRate, 0)) {
    std::fprintf(stderr, "vantaris: cannot capture: the offline audio output did not start\n");
    return kFailedExitCode;
  }
  audio::Start();
  PictureSpan span;
  std::string error;
  const bool captured = Capture(settings, output, &span, &error);
  audio::Free();
  if (!captured) {
    output.Abandon();
    std::fprintf(stderr, "vantaris: cannot capture: %s\n", error.c_str());
    return kFailedExitCode;
  }
  std::fprintf(stderr, "vantaris: %s\n",
               FinalLine(span.pictures, settings.rate, settings.width, settings.height, output.Where()).c_str());
  return 0;
}

int RunCaptureCommand(const CaptureSettings& settings) {
  std::string error;
  const std::unique_ptr<CaptureOutput> output = MakeCaptureOutput(settings, &error);
  if (output == nullptr) {
    std::fprintf(stderr, "vantaris: %s\n", error.c_str());
    return kBadOptionExitCode;
  }
  const int exitCode = CaptureShow(settings, *output);
  platform::StopVideo();
  return exitCode;
}
