/*
 * Runs the main window's message handling and the show's message loop around one shared Shell. The
 * window procedure deals with creation, destruction, activation, closing and the review keys
 * itself, then offers each message to the handler in the current slot. RunMessageLoop polls while
 * the window is active and runs a frame whenever the queue is empty. While inactive it blocks and
 * runs no frames. RunOneTurn does one drain-and-frame step at a time for callers that drive the
 * loop themselves.
 */
#include "app/shell.h"

#include "app/review.h"
#include "base/error_report.h"
#include "platform/window.h"

namespace {

platform::MessageHandler* CurrentHandler(const Shell& shell) {
  // An index outside the slots gives no handler, so forwarded messages are then answered with 0.
  if (shell.currentHandler < 0 || shell.currentHandler >= kHandlerSlots) return nullptr;
  return shell.handlers[shell.currentHandler];
}

int64_t Forward(const Shell& shell, platform::Window* window, uint32_t message, uint64_t wParam,
                int64_t lParam) {
  platform::MessageHandler* handler = CurrentHandler(shell);
  if (handler != nullptr && handler->HandleMessage(window, message, wParam, lParam) != 0) return 1;
  return 0;  // nothing else in the system needs the message
}

}  // namespace

Shell& TheShell() {
  // One Shell per process, created on first use.
  static Shell shell;
  return shell;
}

int64_t ShellWindowProcedure(platform::Window* window, uint32_t message, uint64_t wParam,
                             int64_t lParam) {
  Shell& shell = TheShell();
  switch (message) {
    case platform::kMsgCreate:
      platform::ShowCursor(false);
      break;
    case platform::kMsgDestroy:
      // The shell's window is cleared only if it is the one going away. The quit that follows ends
      // the loop with exit code 0.
      if (shell.window == window) shell.window = nullptr;
      platform::PostQuitMessage(0);
      return 0;
    case platform::kMsgActivate:
      // Only the low 16 bits of wParam say whether the window became inactive.
      shell.active = (wParam & 0xFFFF) != platform::kInactive;
      break;
    case platform::kMsgClose:
      platform::DestroyAppWindow(window);
      return 0;
    case platform::kMsgKeyDown:
    case platform::kMsgSysKeyDown:
      // A key the review claims is not forwarded to the handler.
      if (shell.review != nullptr && shell.review->HandleKey(message, wParam, lParam)) return 0;
      break;
    default:
      break;
  }
  return Forward(shell, window, message, wParam, lParam);
}

void IdleStep() {
  Shell& shell = TheShell();
  // Only slot 0 is ever run. With any other index the frame is skipped and a critical line is
  // written.
  if (shell.currentHandler != 0) {
    ErrorReport("Dangerous: Stage number is too big!!!", 1, "main", 18);
    return;
  }
  if (shell.handlers[0] != nullptr) shell.handlers[0]->Frame();
}

int RunMessageLoop() {
  platform::Message message;
  // A first look without removing gives message an id before the loop tests it.
  platform::PeekMessage(&message, false);
  while (message.id != platform::kMsgQuit) {
    // Active: poll, so frames run whenever the queue is empty. Inactive: block until a message, so
    // no frames run in the background.
    const bool retrieved = TheShell().active ? platform::PeekMessage(&message, true)
                                             : platform::GetMessage(&message);
    // A quit ends the loop at once: no frame may run after the show was ended.
    if (message.id == platform::kMsgQuit) break;
    if (retrieved) {
      platform::DispatchMessage(message);
    } else {
      message.id = platform::kMsgNone;
      IdleStep();
    }
  }
  // The exit code is the wParam of the quit message.
  return static_cast<int>(message.wParam);
}

bool RunOneTurn(int* exitCode) {
  platform::Message message;
  // Drains every waiting message first; a quit stops at once and hands back its code.
  while (platform::PeekMessage(&message, true)) {
    if (message.id == platform::kMsgQuit) {
      *exitCode = static_cast<int>(message.wParam);
      return false;
    }
    platform::DispatchMessage(message);
  }
  // Runs at most one frame per turn, and only while the window is active.
  if (TheShell().active) IdleStep();
  return true;
}
