// Fullscreen and the screen's display mode, and the window's frame.
//
// Fullscreen is a real change of the screen's mode where the video driver can
// change modes and has one of the wanted size; otherwise the window covers the
// desktop in the desktop's own mode, and the caller keeps its picture's shape.
#pragma once

#include "platform/window.h"

namespace platform {

// The display-change failure the show knows: the driver refused the mode.
constexpr int kDisplayChangeFailed = -1;

// Makes the window fullscreen: width x height at `refresh` Hz (0 or less: any)
// where possible, else over the desktop in its own mode (*desktopMode true).
// 0 on success, kDisplayChangeFailed when neither worked.
int EnterFullscreen(Window* window, int width, int height, int refresh, bool* desktopMode);

// Puts the window back on the desktop; the desktop's own mode comes back.
void LeaveFullscreen(Window* window);

// A window that is not fullscreen: a frame with caption (or none for a popup),
// client area width x height, at 0,0. A fullscreen window is left as it is.
void SetWindowFrame(Window* window, bool popup, int width, int height);

}  // namespace platform
