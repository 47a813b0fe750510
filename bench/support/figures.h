// The figures of the benchmark summary table, and what measuring them needs.
//
// Every benchmark program runs its Google Benchmark cases, then its figures.
// A figure is one line, printed and appended to the file that the environment
// variable VANTARIS_BENCH_SUMMARY names (`make bench` gathers them all into
// build/bench-summary.txt):
//   NAME: OURS UNIT vs PEER THEIRS UNIT = RATIOx   (ratio > 1: we are faster)
//   NAME: OURS UNIT                                (a figure without a peer)
// A program adds figures by registering a function that measures them and calls
// ReportFigure or ReportComparison:
//   const bool kFigures = RegisterFigures(MeasureMyFigures);
//
// Measurements that need a process of their own (start-up time, peak memory)
// run this same program again in a child role: RegisterChildRole names the
// function the child runs, RunChild starts it and collects its output.
#pragma once

#include <functional>
#include <string>
#include <vector>

// `NAME: OURS UNIT`.
void ReportFigure(const std::string& name, double ours, const std::string& unit);

// Two durations (or sizes) where less is better, ours and a peer's measured in
// the same run: `NAME: OURS UNIT vs PEER THEIRS UNIT = (THEIRS / OURS)x`.
void ReportComparison(const std::string& name, double ours, const std::string& peer, double theirs,
                      const std::string& unit);

using FigureFunction = void (*)();
// `measure` runs after the program's benchmarks; always true (for a namespace-level constant).
bool RegisterFigures(FigureFunction measure);
void MeasureAllFigures();

// The median processor seconds (of every thread of this process) that each
// contender takes over `rounds` rounds. In every round each contender runs once,
// in turn. Processor time rather than wall time: on a machine shared by many, the
// wall time of a few milliseconds is mostly other people's work.
std::vector<double> MedianCpuSecondsInTurn(int rounds, const std::vector<std::function<void()>>& contenders);

// Processor seconds this process has used, every thread counted.
double ProcessCpuSeconds();

// Seconds since an arbitrary instant, the same for every process of the machine
// (a child can report an instant its parent compares with its own).
double MonotonicSeconds();

using ChildFunction = int (*)();
// `role` is run (instead of the benchmarks) when the program is started with
// --child=ROLE; its return value is the exit code. Always true.
bool RegisterChildRole(const char* role, ChildFunction run);
// The role named on the command line, or null.
ChildFunction ChildRoleOf(int argc, char** argv);

struct ChildRun {
  int exitCode = -1;
  std::string output;       // what the child wrote to its standard output
  double startedAt = 0.0;   // MonotonicSeconds() just before the child was started
  double peakRssMb = 0.0;   // the child's peak resident memory
};

// Runs this program again in `role` and waits for it.
ChildRun RunChild(const char* role);
