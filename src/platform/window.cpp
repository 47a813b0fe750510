// The video system's start and end, our windows over SDL, and the translation of
// SDL's events into the shell's messages.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/sdl_window.h"

namespace platform {
namespace {

// Every window of ours that is open, to find the target of an event.
std::vector<Window*> gWindows;
// Set for good once the process has been asked to end.
bool gEndRequested = false;
// Asked to end while no window of ours was open (during a report before the
// show's window, say): the next window made is closed at once, as an open one
// would have been, rather than the request being lost.
bool gCloseOwed = false;

Window* FindWindow(Uint32 windowId) {
  for (Window* window : gWindows) {
    if (SDL_GetWindowID(window->sdl) == windowId) return window;
  }
  return nullptr;
}

bool IsOffscreenDriver(const char* name) {
  for (const char* offscreen : {"offscreen", "dummy", "evdev"}) {
    if (std::strcmp(name, offscreen) == 0) return true;
  }
  return false;
}

// Minimum sizes for the drawing surface: the system picks the closest it has.
void RequestPixelFormat(const PixelFormat& format) {
  SDL_GL_ResetAttributes();
  // A compatibility context, as the show draws in immediate mode, unless our own
  // layer over OpenGL ES draws it.
  RequestContextKind();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, format.doubleBuffer ? 1 : 0);
  const bool deep = format.colourBits > 16;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, deep ? 8 : 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, deep ? 8 : 6);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, deep ? 8 : 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
}

SDL_Surface* MakeIconSurface(const ImageView& icon) {
  if (icon.rgba == nullptr) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32,
                                                        SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return nullptr;
  for (int row = 0; row < icon.height; ++row) {
    std::memcpy(static_cast<unsigned char*>(surface->pixels) + row * surface->pitch,
                icon.rgba + row * icon.width * 4, static_cast<size_t>(icon.width) * 4);
  }
  return surface;
}

// The keys the shell knows, by SDL's key symbol.
struct KeyCode {
  SDL_Keycode sdl;
  uint64_t code;
};
constexpr KeyCode kKeys[] = {
    {SDLK_ESCAPE, kKeyEscape}, {SDLK_SPACE, kKeySpace},     {SDLK_PAGEUP, kKeyPageUp},
    {SDLK_PAGEDOWN, kKeyPageDown}, {SDLK_HOME, kKeyHome}, {SDLK_LEFT, kKeyLeft},
    {SDLK_RIGHT, kKeyRight},   {SDLK_l, kKeyL},             {SDLK_F1, kKeyF1},
    {SDLK_F12, kKeyF12},       {SDLK_PERIOD, kKeyPeriod},   {SDLK_KP_PERIOD, kKeyPeriod},
    {SDLK_RETURN, kKeyReturn}, {SDLK_KP_ENTER, kKeyReturn}, {SDLK_r, kKeyR},
};

// A key the shell knows becomes a key message; with Alt held only Enter does,
// as a system key.
void QueueKey(Window* window, const SDL_KeyboardEvent& key) {
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  const int64_t repeat = key.repeat != 0 ? kKeyRepeatBit : 0;
  for (const KeyCode& known : kKeys) {
    if (known.sdl != key.keysym.sym) continue;
    if (alt && known.code == kKeyReturn) PostMessage(window, kMsgSysKeyDown, kKeyReturn, repeat);
    if (!alt && known.code != kKeyReturn) PostMessage(window, kMsgKeyDown, known.code, repeat);
    return;
  }
}

}  // namespace

VideoKind StartVideo(const char** why) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (!DesktopSessionKnown()) {
      if (why != nullptr) *why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
      return VideoKind::kNone;
    }
    // A fullscreen show keeps its screen while one of its dialogs has the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    PrepareVideo();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      if (why != nullptr) *why = SDL_GetError();
      return VideoKind::kNone;
    }
    WatchEndRequests();
  }
  return IsOffscreenDriver(VideoDriverName()) ? VideoKind::kOffscreen : VideoKind::kDesktop;
}

const char* VideoDriverName() {
  const char* name = SDL_GetCurrentVideoDriver();
  return name != nullptr ? name : "";
}

void StopVideo() { SDL_Quit(); }

SDL_Window* CreateSdlWindow(const char* title, int x, int y, int width, int height,
                            Uint32 flags, const PixelFormat& format) {
  RequestPixelFormat(format);
  return SDL_CreateWindow(title, x, y, width, height,
                          flags | SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
}

Window* CreateAppWindow(const char* title, int width, int height, const ImageView& icon,
                        WindowProcedure procedure) {
  auto window = std::make_unique<Window>();
  window->procedure = procedure;
  window->sdl = CreateSdlWindow(title, 0, 0, width, height, SDL_WINDOW_HIDDEN,
                                window->pixelFormat);
  if (window->sdl == nullptr) {
    std::fprintf(stderr, "Vantaris: cannot create the window: %s\n", SDL_GetError());
    return nullptr;
  }
  window->icon = MakeIconSurface(icon);
  if (window->icon != nullptr) SDL_SetWindowIcon(window->sdl, window->icon);
  gWindows.push_back(window.get());
  SendMessage(window.get(), kMsgCreate, 0, 0);
  if (gCloseOwed) {
    gCloseOwed = false;
    PostMessage(window.get(), kMsgClose, 0, 0);
  }
  return window.release();
}

void ShowAppWindow(Window* window) {
  SDL_ShowWindow(window->sdl);
  SDL_RaiseWindow(window->sdl);
  // Without a window manager nobody hands out the focus: ask for it ourselves.
  SDL_SetWindowInputFocus(window->sdl);
}

void DestroyAppWindow(Window* window) {
  if (window == nullptr) return;
  SendMessage(window, kMsgDestroy, 0, 0);
  DropMessagesFor(window);
  gWindows.erase(std::remove(gWindows.begin(), gWindows.end(), window), gWindows.end());
  SDL_DestroyWindow(window->sdl);
  SDL_FreeSurface(window->icon);
  delete window;
}

void DrawableSize(Window* window, int* width, int* height) {
  SDL_GL_GetDrawableSize(window->sdl, width, height);
}

void ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

bool EndRequested() { return gEndRequested; }

void PumpSystemEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) QueueSystemEvent(event);
}

bool WaitSystemEvent() {
  SDL_Event event;
  if (!SDL_WaitEvent(&event)) {
    std::fprintf(stderr, "Vantaris: the system's event queue failed: %s\n", SDL_GetError());
    return false;
  }
  QueueSystemEvent(event);
  return true;
}

WindowProcedure ProcedureOf(const Window* window) { return window->procedure; }

void QueueSystemEvent(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    // The process was asked to end (Ctrl+C, session end): close the window.
    gEndRequested = true;
    if (gWindows.empty()) {
      gCloseOwed = true;
    } else {
      PostMessage(gWindows.front(), kMsgClose, 0, 0);
    }
    return;
  }
  if (event.type == SDL_AUDIODEVICEREMOVED) {
    if (event.adevice.iscapture == 0) audio::NoticeDeviceRemoved(event.adevice.which);
    return;
  }
  if (event.type == SDL_KEYDOWN) {
    Window* window = FindWindow(event.key.windowID);
    if (window != nullptr) QueueKey(window, event.key);
    return;
  }
  if (event.type != SDL_WINDOWEVENT) return;
  Window* window = FindWindow(event.window.windowID);
  if (window == nullptr) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      PostMessage(window, kMsgActivate, kActive, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      PostMessage(window, kMsgActivate, kInactive, 0);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      int width = 0;
      int height = 0;
      DrawableSize(window, &width, &height);
      PostMessage(window, kMsgSize, 0, SizeParam(width, height));
      break;
    }
    case SDL_WINDOWEVENT_CLOSE:
      PostMessage(window, kMsgClose, 0, 0);
      break;
    default:
      break;
  }
}

}  // namespace platform
