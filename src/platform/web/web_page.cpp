// The page's side of the browser build: the main loop on the browser's
// animation frames, and the page's hooks (Module.onPosition, onStillDone,
// onShowEnded) called when the page has set them.
#include <emscripten/emscripten.h>

#include "platform/web_page.h"

namespace platform::page {

namespace {

bool (*gTurn)() = nullptr;

void RunOneTurn() {
  if (gTurn != nullptr && gTurn()) return;
  gTurn = nullptr;
  emscripten_cancel_main_loop();
}

EM_JS(void, CallPage, (const char* hook, int value), {
  const name = UTF8ToString(hook);
  if (Module[name]) Module[name](value);
});

}  // namespace

void RunTurns(bool (*turn)()) {
  gTurn = turn;
  emscripten_set_main_loop(RunOneTurn, 0, 0);
}

void ReportPosition(int32_t position) { CallPage("onPosition", position); }

void MarkStillDone() { CallPage("onStillDone", 1); }

void ShowEnded(int exitCode) { CallPage("onShowEnded", exitCode); }

}  // namespace platform::page
