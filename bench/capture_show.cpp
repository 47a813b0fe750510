// How fast the offline capture renders the show at 640 x 480, 60 pictures a
// second, into the null output (no encoding, no files): pictures per second and
// show seconds per second (above 1: faster than real time). The default run
// captures the show's last orders, from order 46, plain and anti-aliased with 4
// samples a pixel (-aa 4); with VANTARIS_BENCH_WHOLE_SHOW=1 in the environment
// the whole show is captured too.
// Each run is one capture: the stages keep some values for the whole process.
//
// Figures, each measured in a process of its own:
//   capture_realtime  the whole show captured into the null output, as a ratio
//                     to real time (loading and the sound pass included);
//   live_floor_fps    from the same capture, the pictures a second of the
//                     slowest music order (drawing, swap and read-back, no
//                     encoding; a table of every order is printed first, with
//                     the processor time of its first picture and of its
//                     slowest, so that a picture that waits for the driver is
//                     seen at once);
//   cue_picture_worst_ms  from the same capture, the most processor time of
//                     the first picture of an order with a flash on it (the
//                     picture the flash shows on; the others take a few
//                     milliseconds);
//   peak_rss_mb       that process's peak resident memory;
//   startup_ms        from starting a process to the first picture of the show
//                     drawn live on the offscreen surface (no dialog, the whole
//                     data set loaded).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "base/options.h"
#include "capture/capture.h"
#include "data_set.h"
#include "engine/engine.h"
#include "figures.h"
#include "io/xf.h"
#include "platform/audio.h"
#include "platform/window.h"
#include "stages/flash_stage.h"

namespace {

namespace audio = platform::audio;

constexpr int kLastOrdersStart = 46;

// The program's command line as the show reads it: the data set first.
void UseDataSet() {
  static char program[] = "bench_capture_show";
  static char rootOption[] = "-rootpath";
  static std::string root = DataFolder();
  static char* arguments[] = {program, rootOption, root.data(), nullptr};
  SetArguments(3, arguments);
}

void CaptureShowBenchmark(benchmark::State& state, int fromOrder, int antialiasSamples) {
  UseDataSet();
  CaptureSettings settings;
  settings.fromOrder = fromOrder;
  settings.quality.antialiasSamples = antialiasSamples;
  NullOutput output;
  for (auto _ : state) {
    if (CaptureShow(settings, output) != 0) state.SkipWithError("the capture failed");
  }
  const double pictures = static_cast<double>(output.pictures);
  state.counters["pictures"] = pictures;
  state.counters["pictures_per_second"] = benchmark::Counter(pictures, benchmark::Counter::kIsRate);
  state.counters["realtime_ratio"] =
      benchmark::Counter(settings.rate.TimeAt(output.pictures), benchmark::Counter::kIsRate);
}

void RegisterCaptures() {
  benchmark::RegisterBenchmark("CaptureShow/640x480@60/LastOrders", CaptureShowBenchmark, kLastOrdersStart, 0)
      ->Iterations(1)
      ->UseRealTime()
      ->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("CaptureShow/640x480@60/LastOrders/aa4", CaptureShowBenchmark, kLastOrdersStart, 4)
      ->Iterations(1)
      ->UseRealTime()
      ->Unit(benchmark::kSecond);
  const char* whole = std::getenv("VANTARIS_BENCH_WHOLE_SHOW");
  if (whole == nullptr || std::string(whole) != "1") return;
  benchmark::RegisterBenchmark("CaptureShow/640x480@60/WholeShow", CaptureShowBenchmark, 0, 0)
      ->Iterations(1)
      ->UseRealTime()
      ->Unit(benchmark::kSecond);
}

const bool kRegistered = (RegisterCaptures(), true);

// The time each picture took, from the previous picture's hand-over to its own
// (the sound up to its instant, drawing, swap and read-back), summed by order;
// the first and the slowest picture of each order in processor time, which
// other work on a shared machine does not lengthen.
class TimedOutput : public NullOutput {
 public:
  struct OrderTime {
    int64_t pictures = 0;
    double seconds = 0.0;
    double first = 0.0;    // the order's first picture, processor seconds
    double slowest = 0.0;  // its slowest picture, at `slowestRow`, processor seconds
    int slowestRow = 0;
  };

  bool Add(const CapturedPicture& picture, std::string* error) override {
    const double now = MonotonicSeconds();
    const double processorNow = ProcessCpuSeconds();
    // The first picture's time is mostly loading: it is left out.
    if (previous_ > 0.0) {
      OrderTime& order = orders[picture.position >> 16];
      const double worked = processorNow - previousProcessor_;
      if (order.pictures == 0) order.first = worked;
      if (worked > order.slowest) {
        order.slowest = worked;
        order.slowestRow = picture.position & 0xFFFF;
      }
      ++order.pictures;
      order.seconds += now - previous_;
    }
    previous_ = now;
    previousProcessor_ = processorNow;
    return NullOutput::Add(picture, error);
  }

  std::map<int, OrderTime> orders;

 private:
  double previous_ = 0.0;
  double previousProcessor_ = 0.0;
};

// Child role: the whole show into a TimedOutput. Writes one line per order,
// "order ORDER PICTURES SECONDS FIRST SLOWEST SLOWEST_ROW", then
// "show SHOW_SECONDS WALL_SECONDS".
int CaptureWholeShow() {
  UseDataSet();
  CaptureSettings settings;
  TimedOutput output;
  const double start = MonotonicSeconds();
  if (CaptureShow(settings, output) != 0) return 1;
  const double wall = MonotonicSeconds() - start;
  for (const auto& [order, time] : output.orders) {
    std::printf("order %d %lld %.6f %.6f %.6f %d\n", order, static_cast<long long>(time.pictures), time.seconds,
                time.first, time.slowest, time.slowestRow);
  }
  std::printf("show %.6f %.6f\n", settings.rate.TimeAt(output.pictures), wall);
  return 0;
}

int64_t IgnoreMessages(platform::Window*, uint32_t, uint64_t, int64_t) { return 0; }

// Child role: the live show's start as the program makes it with the dialog
// skipped (silent sound output), up to its first picture. Writes the instant
// of that picture (MonotonicSeconds).
int StartLiveShow() {
  UseDataSet();
  if (platform::StartVideo() == platform::VideoKind::kNone) return 1;
  XF_Init();
  audio::SelectOutput(audio::Output::kSilent);
  if (!audio::Init(-1, audio::kSampleRate, 0)) return 1;
  audio::Start();
  platform::Window* window =
      platform::CreateAppWindow("Vantaris Tessary", 640, 480, platform::ImageView{}, IgnoreMessages);
  if (window == nullptr) return 1;
  int exitCode = 1;
  {
    EngineSettings settings;
    settings.window = window;
    settings.fullscreen = false;  // 640 x 480, the default picture quality
    Engine engine(settings);
    engine.Frame();  // the black picture, the music and every stage loaded
    if (engine.state == Engine::kRun) {
      engine.Frame();  // the show's first picture, finished and swapped
      std::printf("%.6f\n", MonotonicSeconds());
      exitCode = 0;
    }
    engine.state = Engine::kStop;
    engine.Frame();
  }
  platform::DestroyAppWindow(window);
  audio::Free();
  platform::StopVideo();
  return exitCode;
}

const bool kChildRoles =
    RegisterChildRole("whole-show", CaptureWholeShow) && RegisterChildRole("startup", StartLiveShow);

ChildRun RunChildOrDie(const char* role) {
  ChildRun run = RunChild(role);
  if (run.exitCode != 0) {
    std::fprintf(stderr, "the %s measurement failed:\n%s\n", role, run.output.c_str());
    std::exit(1);
  }
  return run;
}

// The music orders that a flash starts on, as the show's flash stage holds them.
std::set<int> FlashOrders() {
  FlashStage flash;
  flash.Init();
  std::set<int> orders;
  for (const int32_t cue : flash.cues) orders.insert(cue >> 16);
  return orders;
}

void MeasureCaptureFigures() {
  const ChildRun capture = RunChildOrDie("whole-show");
  const std::set<int> flashOrders = FlashOrders();
  std::istringstream lines(capture.output);
  std::string word;
  double floorFps = 1e9;
  int floorOrder = -1;
  double worstCue = 0.0;
  int worstCueOrder = -1;
  double showSeconds = 0.0;
  double wallSeconds = 1.0;
  std::printf("order  pictures    fps  processor ms: first  slowest (row)\n");
  while (lines >> word) {
    if (word == "show") {
      lines >> showSeconds >> wallSeconds;
      continue;
    }
    int order = 0;
    long long pictures = 0;
    double seconds = 0.0;
    double first = 0.0;
    double slowest = 0.0;
    int slowestRow = 0;
    lines >> order >> pictures >> seconds >> first >> slowest >> slowestRow;
    const double fps = static_cast<double>(pictures) / seconds;
    const bool flash = flashOrders.count(order) != 0;
    std::printf("%5d  %8lld  %5.1f  %19.1f  %7.1f (%2d)%s\n", order, pictures, fps, first * 1e3, slowest * 1e3,
                slowestRow, flash ? "  flash" : "");
    if (fps < floorFps) {
      floorFps = fps;
      floorOrder = order;
    }
    if (flash && first > worstCue) {
      worstCue = first;
      worstCueOrder = order;
    }
  }
  std::printf("(the slowest order: %d; the slowest first picture under a flash: order %d; the whole show: %.1f s "
              "captured in %.1f s)\n",
              floorOrder, worstCueOrder, showSeconds, wallSeconds);
  ReportFigure("capture_realtime", showSeconds / wallSeconds, "x");
  ReportFigure("live_floor_fps", floorFps, "fps");
  ReportFigure("cue_picture_worst_ms", worstCue * 1e3, "ms");
  ReportFigure("peak_rss_mb", capture.peakRssMb, "MB");

  const ChildRun startup = RunChildOrDie("startup");
  ReportFigure("startup_ms", (std::stod(startup.output) - startup.startedAt) * 1e3, "ms");
}

const bool kFigures = RegisterFigures(MeasureCaptureFigures);

}  // namespace
