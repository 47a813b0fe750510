#include "platform/display_mode.h"

#include <cstring>

#include "platform/sdl_window.h"

namespace platform {
namespace {

// Wayland compositors do not let a program change the screen's mode.
bool DriverChangesModes() { return std::strcmp(VideoDriverName(), "wayland") != 0; }

// A real mode of exactly width x height, at the refresh closest to the wish.
bool ChangeMode(Window* window, int width, int height, int refresh) {
  if (!DriverChangesModes()) return false;
  const int display = SDL_GetWindowDisplayIndex(window->sdl);
  SDL_DisplayMode wanted{0, width, height, refresh > 0 ? refresh : 0, nullptr};
  SDL_DisplayMode closest;
  if (display < 0 || SDL_GetClosestDisplayMode(display, &wanted, &closest) == nullptr) return false;
  if (closest.w != width || closest.h != height) return false;
  if (SDL_SetWindowDisplayMode(window->sdl, &closest) != 0) return false;
  return SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN) == 0;
}

// Fullscreen over the desktop in its own mode. Where no window manager answers
// the request (a bare X server), the window must cover the screen by itself, so
// it is made frameless and screen-sized first.
bool CoverDesktop(Window* window) {
  SDL_Rect bounds;
  const int display = SDL_GetWindowDisplayIndex(window->sdl);
  if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return false;
  SDL_SetWindowBordered(window->sdl, SDL_FALSE);
  SDL_SetWindowPosition(window->sdl, bounds.x, bounds.y);
  SDL_SetWindowSize(window->sdl, bounds.w, bounds.h);
  return SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

}  // namespace

int EnterFullscreen(Window* window, int width, int height, int refresh, bool* desktopMode) {
  *desktopMode = false;
  if (ChangeMode(window, width, height, refresh)) return 0;
  if (!CoverDesktop(window)) return kDisplayChangeFailed;
  *desktopMode = true;
  return 0;
}

void LeaveFullscreen(Window* window) { SDL_SetWindowFullscreen(window->sdl, 0); }

void SetWindowFrame(Window* window, bool popup, int width, int height) {
  const Uint32 fullscreen = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP;
  if ((SDL_GetWindowFlags(window->sdl) & fullscreen) != 0) return;
  SDL_SetWindowBordered(window->sdl, popup ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowSize(window->sdl, width, height);
  SDL_SetWindowPosition(window->sdl, 0, 0);
}

}  // namespace platform
