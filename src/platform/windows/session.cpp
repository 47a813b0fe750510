// The desktop session on Windows: there always is one, and the console the
// program may have been started from asks it to end through control events.
#include "platform/sdl_window.h"

#include <cstdio>

#include "platform/console.h"

// After our own headers: its macros (PostMessage, ...) must not rename ours.
#include <windows.h>

namespace platform {
namespace {

// Windows ends the process as soon as this returns from a close, log-off or
// shut-down event, and gives it about five seconds: the show is asked to end
// as for Ctrl+C, and the wait leaves the main thread the time to do so (the
// process ends with it, before the wait runs out).
constexpr DWORD kOrderlyEndMilliseconds = 4000;

BOOL WINAPI OnConsoleControl(DWORD event) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    Sleep(kOrderlyEndMilliseconds);
  }
  return TRUE;
}

// Whether the process was given a stream for `which` (a file, a pipe, a
// console) when it started: a windowed program started from a console is not.
bool StreamGiven(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

// Joined whenever there is one, so that its Ctrl+C and its closing end the show
// as they would a console program started there (WatchEndRequests).
void UseStartingConsole() {
  const bool outputGiven = StreamGiven(STD_OUTPUT_HANDLE);
  const bool errorGiven = StreamGiven(STD_ERROR_HANDLE);
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!outputGiven) std::freopen("CONOUT$", "w", stdout);
  if (!errorGiven && std::freopen("CONOUT$", "w", stderr) != nullptr) std::setvbuf(stderr, nullptr, _IONBF, 0);
}

bool DesktopSessionKnown() { return true; }

// The show's window class, as the original registered it: its own name, a
// device context of its own, redrawn whole when its width or height changes.
//
// Sizes are the screen's pixels: the manifest makes the process aware of each
// monitor's scale, so Windows neither stretches our windows nor shrinks what it
// tells us, and SDL is told not to scale them either: a 640 x 480 mode is 640 x
// 480 pixels of window or screen at any scale. The awareness is asked of SDL as
// well, for the programs built with this room that carry no manifest (the test
// suites): they then see the screen as the show does.
void PrepareVideo() {
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "0");
  SDL_RegisterApp("VntTessary1_WndClass", CS_OWNDC | CS_HREDRAW | CS_VREDRAW, nullptr);
}

// The main screen's scale, where dialogs open (centred on it): its effective
// DPI over the 96 of a screen at 100%.
float DialogScale() {
  constexpr float kUnscaledDpi = 96.0f;
  float dpi = 0.0f;
  if (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) != 0 || dpi < kUnscaledDpi) return 1.0f;
  return dpi / kUnscaledDpi;
}

void WatchEndRequests() { SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

}  // namespace platform
