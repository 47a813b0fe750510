// The desktop session on Linux and the like: an X11 or Wayland display (or a
// driver named outright), and the signals that ask the process to end.
#include "platform/sdl_window.h"

#include <cstdlib>

#include "platform/console.h"

namespace platform {

bool DesktopSessionKnown() {
  return std::getenv("SDL_VIDEODRIVER") != nullptr || std::getenv("DISPLAY") != nullptr ||
         std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// X11 and Wayland take SDL's own window class.
void PrepareVideo() {}

// X11 has no one scale for the desktop that programs agree on (and Wayland
// scales a window itself).
float DialogScale() { return 1.0f; }

// SDL turns SIGINT and SIGTERM into SDL_QUIT itself.
void WatchEndRequests() {}

// A program started from a terminal has its streams already.
void UseStartingConsole() {}

}  // namespace platform
