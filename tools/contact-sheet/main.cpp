// contact-sheet: the show at a glance. It captures the show offline (no window,
// no sound device) and writes one picture of every music order on one labelled
// PNG sheet, for people who would rather look than read.
//
//   contact-sheet OUT.png [-rootpath DIRS] [-mode WxH] [-fps N[/M]]
//
// -mode is the size of each picture (default 240x180), -fps the rate at which
// the show is sampled (default 5); -rootpath as for the show.
#include <cstdio>
#include <cstring>
#include <string>

#include "capture/capture.h"
#include "app/capture_options.h"
#include "app/command_line.h"
#include "base/options.h"
#include "order_sheet.h"
#include "platform/window.h"
#include "text.h"

namespace {

constexpr int kBadUsage = 2;

void PrintHelp(std::FILE* out) {
  std::fputs(
      "Usage: contact-sheet OUT.png [-rootpath DIRS] [-mode WxH] [-fps N[/M]]\n"
      "Captures the show offline and writes one picture of every music order, labelled,\n"
      "on one PNG sheet. -mode: size of each picture (default 240x180); -fps: pictures a\n"
      "second sampled from the show (default 5); -rootpath: data folders, as for the show.\n",
      out);
}

// The capture the options ask for; false (with `error` set) when they are wrong.
bool ReadSettings(const char* out, CaptureSettings* settings, std::string* error) {
  settings->output = out;
  settings->width = 240;
  settings->height = 180;
  settings->rate = {5, 1};
  const ModeOption mode = ReadModeOption();
  *error = mode.error;
  if (mode.given) {
    settings->width = mode.mode.width;
    settings->height = mode.mode.height;
  }
  if (const int index = FindOption("fps", 1); index != 0 && !ParseFrameRate(GetArgument(index + 1), &settings->rate)) {
    *error = std::string("-fps wants N or N/M pictures a second, not \"") + GetArgument(index + 1) + "\"";
  }
  return error->empty();
}

}  // namespace

int main(int argc, char** argv) {
  SetArguments(argc, argv);
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || FindOption("help", 0) != 0)) {
    PrintHelp(stdout);
    return 0;
  }
  if (argc < 2 || argv[1][0] == '-') {
    PrintHelp(stderr);
    return kBadUsage;
  }
  CaptureSettings settings;
  std::string error;
  if (!ReadSettings(argv[1], &settings, &error)) {
    std::fprintf(stderr, "contact-sheet: %s\n", error.c_str());
    return kBadUsage;
  }
  if (!Fonts().Ok()) {
    std::fprintf(stderr, "contact-sheet: %s\n", Fonts().Error().c_str());
    return 1;
  }
  OrderSheet sheet(settings.output);
  const int exitCode = CaptureShow(settings, sheet);
  platform::StopVideo();
  if (exitCode == 0) std::printf("contact-sheet: %zu orders on %s\n", sheet.Orders(), settings.output.c_str());
  return exitCode;
}
