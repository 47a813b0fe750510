// Process entry: our own options (-help, -version, -mode, -from, -capture), the
// checks that there is a screen to play on and a data set to play, the setup
// dialog, the window "Vantaris Tessary", then start-up, the message loop and
// shut-down; or, with -capture, the offline capture instead of all that. The exit code is 0 for an ended or abandoned show
// or a finished capture, 1 when a fatal report ended it, nothing could be shown
// or the capture failed, 2 for a bad option.
#include <cstdio>

#include "app/capture_options.h"
#include "app/command_line.h"
#include "app/setup_dialog.h"
#include "app/shell.h"
#include "app/startup.h"
#include "base/error_report.h"
#include "base/options.h"
#include "capture/capture.h"
#include "platform/console.h"
#include "platform/window.h"

namespace {

constexpr int kNoScreenExitCode = 1;

bool HaveScreen() {
  const char* why = "";
  switch (platform::StartVideo(&why)) {
    case platform::VideoKind::kDesktop:
      return true;
    case platform::VideoKind::kOffscreen:
      std::fprintf(stderr, "vantaris: no display found: the video driver \"%s\" cannot show a window\n",
                   platform::VideoDriverName());
      return false;
    case platform::VideoKind::kNone:
      break;
  }
  std::fprintf(stderr, "vantaris: no display found (no X11 or Wayland session): %s\n", why);
  return false;
}

// The mode from -mode, else from the setup dialog. False when the user abandoned.
bool ChooseMode(const ModeOption& option, ChosenMode* mode) {
  *mode = ChosenMode{};
  if (option.given) {
    *mode = option.mode;
    return true;
  }
  switch (RunSetupDialog(mode)) {
    case SetupAnswer::kAccepted:
      return true;
    case SetupAnswer::kCancelled:
      return false;
    case SetupAnswer::kNotShown:
      break;
  }
  std::fprintf(stderr, "vantaris: the setup dialog could not be shown; playing in %dx%d\n",
               mode->width, mode->height);
  return true;
}

int PlayShow(const ModeOption& option) {
  if (!DataSetFound()) return kFatalExitCode;
  Shell& shell = TheShell();
  if (!ChooseMode(option, &shell.mode)) return 0;
  if (!OpenMainWindow(shell)) return kNoScreenExitCode;
  StartUp();
  const int exitCode = RunMessageLoop();
  ShutDown();
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  platform::UseStartingConsole();
  SetArguments(argc, argv);
  if (AskedFor("help")) {
    PrintUsage(stdout);
    return 0;
  }
  if (AskedFor("version")) {
    PrintVersion(stdout);
    return 0;
  }
  const ModeOption modeOption = ReadModeOption();
  const CaptureRequest capture = ReadCaptureRequest(modeOption);
  const QualityOption quality = ReadQualityOption();
  const RendererOption renderer = ReadRendererOption();
  for (const std::string& error : {modeOption.error, capture.error, quality.error, renderer.error}) {
    if (error.empty()) continue;
    std::fprintf(stderr, "vantaris: %s\n", error.c_str());
    return kBadOptionExitCode;
  }
  platform::SelectGLRenderer(renderer.renderer);
  if (capture.given) return RunCaptureCommand(capture.settings);
  if (!HaveScreen()) return kNoScreenExitCode;
  const int exitCode = PlayShow(modeOption);
  platform::StopVideo();
  return exitCode;
}
