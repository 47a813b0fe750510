// How fast the offline capture renders the show at 640 x 480, 60 pictures a
// second, into the null output (no encoding, no files): pictures per second and
// show seconds per second (above 1: faster than real time). The default run
// captures the show's last orders, from order 46, plain and anti-aliased with 4
// samples a pixel (-aa 4); with VANTARIS_BENCH_WHOLE_SHOW=1 in the environment
// the whole show is captured too.
// Each run is one capture: the stages keep some values for the whole process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "capture/capture.h"
#include "base/options.h"

namespace {

constexpr int kLastOrdersStart = 46;

// The data set the build makes at the repository's root, whatever the working folder.
const std::string& DataFolder() {
  static const std::string folder = (std::filesystem::path(__FILE__).parent_path().parent_path() / "res").string();
  return folder;
}

void CaptureShowBenchmark(benchmark::State& state, int fromOrder, int antialiasSamples) {
  static char program[] = "bench_capture_show";
  static char rootOption[] = "-rootpath";
  static std::string root = DataFolder();
  static char* arguments[] = {program, rootOption, root.data(), nullptr};
  SetArguments(3, arguments);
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

}  // namespace
