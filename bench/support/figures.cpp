// ReportFigure and its kin: the summary lines, in-turn timing, child processes.
#include "figures.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

// The parent's environment, handed to posix_spawn so a child sees the same variables, such as
// VANTARIS_BENCH_SUMMARY.
extern char** environ;

namespace {

// Compared and skipped with sizeof - 1, which leaves out the terminating null.
constexpr char kChildOption[] = "--child=";

// A function-local static, built on first use, so namespace-level constants in other files can
// register into it whatever their initialisation order.
std::vector<FigureFunction>& Figures() {
  static std::vector<FigureFunction> figures;
  return figures;
}

std::map<std::string, ChildFunction>& ChildRoles() {
  static std::map<std::string, ChildFunction> roles;
  return roles;
}

// For example, 123.4 prints as 123, 12.34 as 12.3 and 1.234 as 1.23.
std::string Number(double value) {
  char text[32];
  // Three significant digits at least, no exponent for the sizes we report.
  std::snprintf(text, sizeof text, value >= 100.0 ? "%.0f" : value >= 10.0 ? "%.1f" : "%.2f", value);
  return text;
}

void WriteLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  // The summary file is opened in append mode and closed for each line, so lines from several
  // programs accumulate in it. If the variable is unset or empty, lines go to stdout only.
  const char* file = std::getenv("VANTARIS_BENCH_SUMMARY");
  if (file == nullptr || *file == '\0') return;
  if (std::FILE* summary = std::fopen(file, "a")) {
    std::fprintf(summary, "%s\n", line.c_str());
    std::fclose(summary);
  }
}

// Sorts its own copy. An even count averages the two middle values, so {1, 2, 3, 4} gives 2.5. It
// needs at least one value.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

}  // namespace

void ReportFigure(const std::string& name, double ours, const std::string& unit) {
  WriteLine(name + ": " + Number(ours) + " " + unit);
}

void ReportComparison(const std::string& name, double ours, const std::string& peer, double theirs,
                      const std::string& unit) {
  // With ours at 2 and theirs at 5, the ratio prints as 2.50x.
  WriteLine(name + ": " + Number(ours) + " " + unit + " vs " + peer + " " + Number(theirs) + " " + unit +
            " = " + Number(theirs / ours) + "x");
}

bool RegisterFigures(FigureFunction measure) {
  Figures().push_back(measure);
  return true;
}

void MeasureAllFigures() {
  // Runs the figure functions in registration order.
  for (FigureFunction measure : Figures()) measure();
}

std::vector<double> MedianCpuSecondsInTurn(int rounds, const std::vector<std::function<void()>>& contenders) {
  std::vector<std::vector<double>> seconds(contenders.size());
  // Rounds interleave the contenders, so a change in machine load during the run falls on all of
  // them alike.
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < contenders.size(); ++i) {
      const double start = ProcessCpuSeconds();
      contenders[i]();
      seconds[i].push_back(ProcessCpuSeconds() - start);
    }
  }
  std::vector<double> medians;
  for (const std::vector<double>& times : seconds) medians.push_back(Median(times));
  return medians;
}

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double MonotonicSeconds() {
  // steady_clock is CLOCK_MONOTONIC on Linux: one clock for every process.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool RegisterChildRole(const char* role, ChildFunction run) {
  ChildRoles()[role] = run;
  return true;
}

ChildFunction ChildRoleOf(int argc, char** argv) {
  // Only argv[1] is checked. An unknown role also gives null, and main then runs the benchmarks.
  if (argc < 2 || std::strncmp(argv[1], kChildOption, sizeof kChildOption - 1) != 0) return nullptr;
  const auto found = ChildRoles().find(argv[1] + sizeof kChildOption - 1);
  return found == ChildRoles().end() ? nullptr : found->second;
}

ChildRun RunChild(const char* role) {
  ChildRun run;
  int pipeEnds[2];
  // On failure the returned run keeps an exitCode of -1.
  if (pipe(pipeEnds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, standard output goes to the pipe's write end, and the read end is closed.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::string option = std::string(kChildOption) + role;
  // Reruns this same executable through the Linux /proc link.
  char program[] = "/proc/self/exe";
  char* arguments[] = {program, option.data(), nullptr};
  pid_t child = 0;
  run.startedAt = MonotonicSeconds();
  const int spawned = posix_spawn(&child, program, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end so that read sees end of file once the child exits.
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    return run;
  }
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, static_cast<size_t>(got));
  close(pipeEnds[0]);
  int status = 0;
  rusage usage{};
  // exitCode stays -1 unless the child exited normally, for example when a signal ended it.
  if (wait4(child, &status, 0, &usage) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  // Dividing by 1024 gives MiB.
  run.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
  return run;
}
