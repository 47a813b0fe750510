// The application window and the video system under it (SDL2).
//
// StartVideo says whether there is a screen at all: a desktop (X11, Wayland and
// the like) or only an offscreen driver, which can render but not show anything.
// The window is created windowed at 0,0 with a caption, an icon and a procedure
// that receives the shell's messages (messages.h); it draws with OpenGL, and its
// pixel format is chosen when it is created (gl_context.h can change it).
#pragma once

#include "platform/image.h"
#include "platform/messages.h"

namespace platform {

enum class VideoKind {
  kNone,       // no video system could start
  kOffscreen,  // a driver that renders without showing (tests, headless work)
  kDesktop,    // a real screen
};

// Starts the video system once (later calls return the same answer). `why`, when
// given, receives the system's reason when the answer is kNone.
VideoKind StartVideo(const char** why = nullptr);

// The video system's name for the driver in use ("x11", "wayland", "offscreen").
const char* VideoDriverName();

// Ends the video system: every window is closed and the desktop's own display
// mode comes back.
void StopVideo();

// What the window's OpenGL drawing surface has (or is asked to have).
struct PixelFormat {
  bool doubleBuffer = true;
  int colourBits = 16;  // red + green + blue
  int depthBits = 16;
};

// Creates the window, still hidden, with a client area of width x height at 0,0,
// and sends it kMsgCreate. Null when the system refuses (reason on standard error).
Window* CreateAppWindow(const char* title, int width, int height, const ImageView& icon,
                        WindowProcedure procedure);

// Shows the window, raises it and asks for the keyboard focus, as a freshly
// opened program's window has it.
void ShowAppWindow(Window* window);

// Sends kMsgDestroy to the window, then closes it. Harmless for null.
void DestroyAppWindow(Window* window);

// The size of the window's drawing surface in pixels (larger than the window's
// size on a high-density screen).
void DrawableSize(Window* window, int* width, int* height);

// Hides or shows the mouse pointer over our windows.
void ShowCursor(bool show);

}  // namespace platform
