// Fullscreen in a page: only a click on the page's own button may ask the
// browser for it, so the show keeps its canvas, which the page letterboxes at
// 4:3 in the browser's window or on the whole screen.
#include "platform/display_mode.h"

namespace platform {

int EnterFullscreen(Window*, int, int, int, bool* desktopMode) {
  *desktopMode = true;
  return 0;
}

void LeaveFullscreen(Window*) {}

void SetWindowFrame(Window*, bool, int, int) {}

}  // namespace platform
