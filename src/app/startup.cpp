/*
 * Starts and stops the show around the message loop. DataSetFound and OpenMainWindow come first;
 * StartUp then starts the audio output and builds the engine, which becomes handler 0 of the
 * shell, with a review bound to it. Each failure goes to ErrorReport as fatal and cuts StartUp
 * short, so no engine is made after an audio failure. ShutDown releases the audio, then the
 * review, then the engine.
 */
#include "app/startup.h"

#include <cstdio>
#include <new>

#include "app/capture_options.h"
#include "app/review.h"
#include "app/shell.h"
#include "base/error_report.h"
#include "base/options.h"
#include "engine/engine.h"
#include "io/data_places.h"
#include "io/xf.h"
#include "platform/audio.h"
#include "platform/window.h"
#include "resources/artwork.h"

namespace {

constexpr int kDefaultDevice = -1;
constexpr int kOutputFlags = 16;
// The line its report has always named, from the days it sat in the entry's file.
constexpr int kMissingDataLine = 78;

// The reports for an output that did not start, by the audio layer's code.
struct AudioFailure {
  int code;
  int line;
  const char* message;
};

constexpr AudioFailure kAudioFailures[] = {
    {1, 42, "BASS output system initialization failed.\nThere is insufficent memory."},
    {3, 39, "BASS output system initialization failed.\nThere is no available device driver."},
};
constexpr AudioFailure kOtherAudioFailure = {
    0, 45, "BASS output system initialization failed.\nUnrecognized problem."};

void ReportAudioFailure(int code) {
  AudioFailure failure = kOtherAudioFailure;
  for (const AudioFailure& known : kAudioFailures) {
    if (known.code == code) failure = known;
  }
  ErrorReport(failure.message, 1, "main", failure.line);
}

bool StartAudio() {
  // "nosound" only picks the silent output: Init below still runs and can still fail.
  if (FindOption("nosound", 0) != 0) {
    platform::audio::SelectOutput(platform::audio::Output::kSilent);
  }
  if (!platform::audio::Init(kDefaultDevice, platform::audio::kSampleRate, kOutputFlags)) {
    ReportAudioFailure(platform::audio::ErrorGetCode());
    return false;
  }
  platform::audio::Start();
  return true;
}

void CreateEngine(Shell& shell) {
  // Fullscreen is the inverse of the no-fullscreen flag, and the start order and quality are read
  // from the options at this moment.
  const EngineSettings settings{shell.window,
                                shell.mode.width,
                                shell.mode.height,
                                shell.mode.refresh,
                                shell.noFullscreen == 0,
                                ReadFromOption().order,
                                ReadQualityOption().quality};
  // With nothrow, a failed allocation gives null instead of an exception; the report is fatal and
  // handler 0 stays null.
  Engine* engine = new (std::nothrow) Engine(settings);
  if (engine == nullptr) {
    ErrorReport("Main engine creation failed!!!", 1, "main", 64);
    return;
  }
  shell.handlers[0] = engine;
  shell.review = new (std::nothrow) Review(*engine, stderr);
}

}  // namespace

bool OpenMainWindow(Shell& shell) {
  const Artwork icon = WindowIcon();
  shell.window = platform::CreateAppWindow("Vantaris Tessary", shell.mode.width, shell.mode.height,
                                           {icon.width, icon.height, icon.rgba.data()},
                                           ShellWindowProcedure);
  if (shell.window == nullptr) return false;
  platform::ShowAppWindow(shell.window);
  return true;
}

bool DataSetFound() {
  XF_Init();
  const std::string missing = MissingDataLine("filter.pfarc");
  if (missing.empty()) return true;
  ErrorReport(missing.c_str(), 1, "main", kMissingDataLine);
  return false;
}

void StartUp() {
  XF_Init();
  if (!StartAudio()) return;
  Shell& shell = TheShell();
  shell.noFullscreen = FindOption("nofs", 0) != 0;
  // Cleared before CreateEngine, so a failed creation leaves no handler for the loop to call.
  shell.handlers[0] = nullptr;
  shell.currentHandler = 0;
  if (shell.noFullscreen) std::fputs("INFO: 'NoFullscreen' option has been chosen.\n", stderr);
  CreateEngine(shell);
}

void ShutDown() {
  platform::audio::Free();
  Shell& shell = TheShell();
  // The review hooks into the engine and waits for its screenshots: it goes first.
  delete shell.review;
  shell.review = nullptr;
  delete shell.handlers[0];
  shell.handlers[0] = nullptr;
}
