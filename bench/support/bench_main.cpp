// The main of every benchmark program: a child role when one is asked for,
// otherwise the Google Benchmark cases and then the summary figures.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "figures.h"

int main(int argc, char** argv) {
  // Run straight from a shell, the benchmarks still need no display.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (ChildFunction child = ChildRoleOf(argc, argv)) return child();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  MeasureAllFigures();
  return 0;
}
