// Figure gles_vs_driver: the whole show captured at 640 x 480 and 10 pictures a
// second into the null output (no encoding, no files), once drawn by our GL
// layer over OpenGL ES 3 (-renderer gles) and once by the system's
// compatibility driver, each in a process of its own on the same llvmpipe. The
// time is the process's processor time (all its threads, llvmpipe's included):
// on a machine shared by many, wall time is mostly other people's work. The
// ratio is the driver's time over the layer's: above 1, the layer is faster.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "base/options.h"
#include "capture/capture.h"
#include "data_set.h"
#include "figures.h"
#include "platform/gl_context.h"

namespace {

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Child role: the whole show through `renderer`; writes the processor seconds.
int CaptureWith(platform::GLRenderer renderer) {
  static char program[] = "bench_gles_vs_driver";
  static char rootOption[] = "-rootpath";
  static std::string root = DataFolder();
  static char* arguments[] = {program, rootOption, root.data(), nullptr};
  SetArguments(3, arguments);
  platform::SelectGLRenderer(renderer);
  CaptureSettings settings;
  settings.width = 640;
  settings.height = 480;
  settings.rate = FrameRate{10, 1};
  NullOutput output;
  const double start = ProcessCpuSeconds();
  if (CaptureShow(settings, output) != 0 || output.pictures == 0) return 1;
  std::printf("%.6f\n", ProcessCpuSeconds() - start);
  return 0;
}

int CaptureWithDriver() { return CaptureWith(platform::GLRenderer::kDriver); }
int CaptureWithLayer() { return CaptureWith(platform::GLRenderer::kLayer); }

const bool kChildRoles =
    RegisterChildRole("driver", CaptureWithDriver) && RegisterChildRole("layer", CaptureWithLayer);

double MeasuredSeconds(const char* role) {
  const ChildRun run = RunChild(role);
  if (run.exitCode != 0) {
    std::fprintf(stderr, "the %s capture failed:\n%s\n", role, run.output.c_str());
    std::exit(1);
  }
  return std::stod(run.output);
}

void MeasureLayerAgainstDriver() {
  const double driver = MeasuredSeconds("driver");
  const double layer = MeasuredSeconds("layer");
  ReportComparison("gles_vs_driver", layer, "driver", driver, "s");
}

const bool kFigures = RegisterFigures(MeasureLayerAgainstDriver);

}  // namespace
