// The show in a web page. The page has put the data set in the working folder
// and, on its Play button, made the sound context; then it calls this entry
// with the options of its address: "-from ORDER", and "-still" for a still
// picture (the show brought unseen to that order's first picture, drawn once
// without sound on clocks that stand still, left on the canvas and the page
// told). The frames come from the browser, one per screen refresh; when the
// show has ended the page is told and may call the entry again.
#include <cstdio>

#include "app/capture_options.h"
#include "app/command_line.h"
#include "app/shell.h"
#include "app/startup.h"
#include "base/error_report.h"
#include "base/options.h"
#include "engine/engine.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/web_page.h"
#include "platform/window.h"

namespace {

bool gStill = false;
bool gFirstRunSeen = false;  // still mode: the engine has reached its run state

Engine* TheEngine() { return static_cast<Engine*>(TheShell().handlers[0]); }

// What an earlier show left in the queue (its window's destruction posts a quit)
// must not end the next one.
void ForgetEarlierShow() {
  platform::Message message;
  while (platform::PeekMessage(&message, true)) {
  }
}

void EndShow(int exitCode) {
  ShutDown();
  Shell& shell = TheShell();
  platform::DestroyAppWindow(shell.window);
  platform::page::ShowEnded(exitCode);
}

// Still mode: the turn after the start state has drawn the first picture; it
// stays on the canvas as the frames stop.
bool StillPictureShown() {
  if (!gFirstRunSeen) {
    gFirstRunSeen = true;
    return false;
  }
  platform::page::MarkStillDone();
  return true;
}

bool Turn() {
  int exitCode = 0;
  if (!RunOneTurn(&exitCode)) {
    EndShow(exitCode);
    return false;
  }
  Engine* engine = TheEngine();
  if (engine == nullptr || engine->state != Engine::kRun) return true;
  platform::page::ReportPosition(engine->Position());
  return !(gStill && StillPictureShown());
}

}  // namespace

int main(int argc, char** argv) {
  SetArguments(argc, argv);
  const FromOption from = ReadFromOption();
  if (!from.error.empty()) {
    std::fprintf(stderr, "vantaris: %s\n", from.error.c_str());
    platform::page::ShowEnded(kBadOptionExitCode);
    return kBadOptionExitCode;
  }
  gStill = FindOption("still", 0) != 0;
  gFirstRunSeen = false;
  platform::audio::SelectOutput(gStill ? platform::audio::Output::kOffline
                                       : platform::audio::Output::kDevice);
  platform::HoldClocks(gStill);
  // As in the offline capture, whose pictures a still one must match: the
  // millisecond clock (the seed of the show's random draws) reads the show's
  // time, 0 when the stages load.
  if (gStill) platform::OverrideMilliseconds([] { return 0u; });
  ForgetEarlierShow();
  Shell& shell = TheShell();
  const ModeOption mode = ReadModeOption();
  shell.mode = mode.given ? mode.mode : ChosenMode{};
  // The page waits for the show's end: a show that cannot start tells it too.
  if (!DataSetFound() || !OpenMainWindow(shell)) {
    platform::page::ShowEnded(kFatalExitCode);
    return kFatalExitCode;
  }
  StartUp();
  platform::page::RunTurns(Turn);
  return 0;
}
