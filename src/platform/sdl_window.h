// Inside the platform layer only: what our window is in SDL terms, and the
// helpers the window, the GL context, the display modes and the dialogs share.
#pragma once

#include <SDL.h>

#include "platform/system_events.h"
#include "platform/window.h"

namespace platform {

class Window {
 public:
  SDL_Window* sdl = nullptr;
  WindowProcedure procedure = nullptr;
  PixelFormat pixelFormat;       // what the SDL window was created with
  SDL_Surface* icon = nullptr;   // kept for a window made anew
};

// Creates an OpenGL-capable SDL window whose surface has `format`.
SDL_Window* CreateSdlWindow(const char* title, int x, int y, int width, int height,
                            Uint32 flags, const PixelFormat& format);

// Asks SDL for the kind of context the selected renderer draws on (gl_context.h):
// a compatibility profile, or OpenGL ES 3.0.
void RequestContextKind();

// Turns one system event into a queued message for one of our windows, or drops
// it when it means nothing to the shell.
void QueueSystemEvent(const SDL_Event& event);

// Whether a desktop session can be reached at all; without one SDL would try
// every driver it knows, and complain on the way (session.cpp, one per system).
bool DesktopSessionKnown();

// What the system wants done before SDL's video starts (on Windows: the
// window class's own name and style, and sizes in the screen's pixels).
void PrepareVideo();

// How many of the screen's pixels the dialogs draw for each pixel they were
// designed in: the scale the user gave the main screen where the system says
// it (Windows' 125%, 150%, ...), 1 elsewhere.
float DialogScale();

// Has the system's requests to end the process (a console's Ctrl+C, its close
// box, the session's end) arrive as SDL_QUIT, as SDL does for signals itself.
void WatchEndRequests();

// True once the process has been asked to end (SIGTERM, SIGINT, the session's
// end). SDL says so only once; every dialog shown from then on ends at once.
bool EndRequested();

}  // namespace platform
