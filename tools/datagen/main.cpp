// vantaris_datagen: makes the show's whole data set, the same bytes on every run.
//
//   vantaris_datagen OUTPUT_FOLDER
//
// writes OUTPUT_FOLDER/res/ (the loose files), OUTPUT_FOLDER/res.vnt (the same
// files in an archive, with the folders as nested archives) and
// OUTPUT_FOLDER/res-contact.png (every picture with its name, for review).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "generator.h"
#include "text.h"

namespace {

// Runs one step and prints what it made and how long it took.
void Step(const char* what, const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("datagen: %-28s %5.2f s\n", what, took.count());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  if (!Fonts().Ok()) {
    std::fprintf(stderr, "datagen: %s\n", Fonts().Error().c_str());
    return 1;
  }
  const std::filesystem::path out = argv[1];
  DataSet data;
  for (const GeneratorStep& step : GeneratorSteps()) Step(step.name, [&] { step.make(data); });
  bool written = false;
  std::string error;
  Step("writing", [&] { written = WriteDataSet(data, out, &error); });
  if (!written) {
    std::fprintf(stderr, "datagen: %s\n", error.c_str());
    return 1;
  }
  std::printf("datagen: %zu files in %s\n", data.Files().size(), (out / "res").string().c_str());
  return 0;
}
