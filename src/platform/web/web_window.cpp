// The application window in a web page: the page's one canvas ("#canvas")
// stands for it. Its drawing surface is the chosen mode's size; the page's
// stylesheet letterboxes it at 4:3 in whatever room the browser gives. Keys
// come from the page's keyboard events as they happen and are queued at once,
// so there is nothing to pump and nothing to wait on. The page's touch gestures
// come as the keys they stand for (vantaris_press_key).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstring>

#include "platform/system_events.h"
#include "platform/window.h"

namespace platform {

class Window {
 public:
  WindowProcedure procedure = nullptr;
};

namespace {

constexpr const char* kCanvas = "#canvas";

// The keys the shell knows; the page's key codes are the same numbers.
constexpr uint64_t kShellKeys[] = {kKeyReturn, kKeyEscape, kKeySpace, kKeyPageUp, kKeyPageDown,
                                   kKeyHome,   kKeyLeft,   kKeyRight, kKeyL,      kKeyF1,
                                   kKeyF12,    kKeyPeriod};

Window* gWindow = nullptr;

bool IsShellKey(uint64_t code) {
  for (uint64_t key : kShellKeys) {
    if (key == code) return true;
  }
  return false;
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
  const uint64_t code = event->keyCode;
  if (gWindow == nullptr || !IsShellKey(code)) return EM_FALSE;
  const uint32_t message = event->altKey && code == kKeyReturn ? kMsgSysKeyDown : kMsgKeyDown;
  PostMessage(gWindow, message, code, event->repeat ? kKeyRepeatBit : 0);
  return EM_TRUE;  // the page does nothing else with the show's keys (no scrolling on Space)
}

}  // namespace

VideoKind StartVideo(const char**) { return VideoKind::kDesktop; }

const char* VideoDriverName() { return "browser"; }

void StopVideo() {}

Window* CreateAppWindow(const char*, int width, int height, const ImageView&,
                        WindowProcedure procedure) {
  if (gWindow != nullptr) DestroyAppWindow(gWindow);
  emscripten_set_canvas_element_size(kCanvas, width, height);
  gWindow = new Window{procedure};
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnKeyDown);
  SendMessage(gWindow, kMsgCreate, 0, 0);
  return gWindow;
}

void ShowAppWindow(Window* window) {
  int width = 0;
  int height = 0;
  DrawableSize(window, &width, &height);
  PostMessage(window, kMsgSize, 0, SizeParam(width, height));
  PostMessage(window, kMsgActivate, kActive, 0);
}

void DestroyAppWindow(Window* window) {
  if (window == nullptr) return;
  SendMessage(window, kMsgDestroy, 0, 0);
  DropMessagesFor(window);
  if (window == gWindow) {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    gWindow = nullptr;
  }
  delete window;
}

void DrawableSize(Window*, int* width, int* height) {
  emscripten_get_canvas_element_size(kCanvas, width, height);
}

// The page hides the pointer over the playing show itself.
void ShowCursor(bool) {}

void PumpSystemEvents() {}

bool WaitSystemEvent() {
  std::fputs("Vantaris: a page cannot wait for events; its frames come from the browser\n", stderr);
  return false;
}

WindowProcedure ProcedureOf(const Window* window) { return window->procedure; }

}  // namespace platform

// The page presses one of the shell's keys (by its key code) for a gesture.
extern "C" EMSCRIPTEN_KEEPALIVE void vantaris_press_key(int code) {
  using namespace platform;
  if (gWindow != nullptr && IsShellKey(static_cast<uint64_t>(code))) PostMessage(gWindow, kMsgKeyDown, code, 0);
}
