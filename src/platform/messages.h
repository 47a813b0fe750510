// The shell's message vocabulary and its one message queue.
//
// The show was written around a window procedure fed by a message loop. We keep
// that shape: the system's events (SDL) become a handful of messages that reach
// the procedure of our window, and the loop asks the queue for the next message,
// either without waiting (while the window is active and frames should run) or
// waiting for one (while it is inactive, so no frames and no busy loop).
//
//   kMsgCreate    sent while the window is being created
//   kMsgDestroy   sent while the window is being destroyed
//   kMsgSize      lParam = height << 16 | width of the drawing surface, in pixels
//   kMsgActivate  wParam = kActive or kInactive (the window gained or lost focus)
//   kMsgClose     the user asked to close the window (close box, or the process
//                 was asked to end)
//   kMsgKeyDown   wParam = key code: Esc and the review keys below; lParam has
//                 bit 30 set when the key was already down (held, repeating)
//   kMsgSysKeyDown  the same for a key pressed with Alt held (only Enter)
//   kMsgQuit      the loop's end; wParam = the process's exit code
//
// The quit message comes after every other queued message, and the first quit
// posted keeps its exit code, so a failure's code is not overwritten by the
// orderly quit that follows it.
#pragma once

#include <cstdint>

namespace platform {

class Window;

enum : uint32_t {
  kMsgNone = 0x0000,
  kMsgCreate = 0x0001,
  kMsgDestroy = 0x0002,
  kMsgSize = 0x0005,
  kMsgActivate = 0x0006,
  kMsgClose = 0x0010,
  kMsgQuit = 0x0012,
  kMsgKeyDown = 0x0100,
  kMsgSysKeyDown = 0x0104,
};

enum : uint64_t { kInactive = 0, kActive = 1 };
enum : uint64_t {
  kKeyReturn = 0x0D,
  kKeyEscape = 0x1B,
  kKeySpace = 0x20,
  kKeyPageUp = 0x21,
  kKeyPageDown = 0x22,
  kKeyHome = 0x24,
  kKeyLeft = 0x25,
  kKeyRight = 0x27,
  kKeyL = 0x4C,
  kKeyR = 0x52,
  kKeyF1 = 0x70,
  kKeyF12 = 0x7B,
  kKeyPeriod = 0xBE,
};
// lParam bit of a key message: the key was already down (a repeat).
constexpr int64_t kKeyRepeatBit = int64_t{1} << 30;

struct Message {
  Window* window = nullptr;
  uint32_t id = kMsgNone;
  uint64_t wParam = 0;
  int64_t lParam = 0;
};

// Packs a drawing-surface size the way kMsgSize carries it.
constexpr int64_t SizeParam(int width, int height) {
  return static_cast<int64_t>((static_cast<uint32_t>(height) & 0xFFFFu) << 16 |
                              (static_cast<uint32_t>(width) & 0xFFFFu));
}

// Something that handles the window's messages and runs frames when the queue is
// idle (the engine). HandleMessage returns nonzero when it consumed the message.
class MessageHandler {
 public:
  virtual ~MessageHandler() = default;
  virtual int HandleMessage(Window* /*window*/, uint32_t /*message*/, uint64_t /*wParam*/,
                            int64_t /*lParam*/) {
    return 0;
  }
  virtual void Frame() {}
};

// A window's procedure: called with every message dispatched or sent to it.
using WindowProcedure = int64_t (*)(Window* window, uint32_t message, uint64_t wParam,
                                    int64_t lParam);

// Takes the next message without waiting; false when none is there. With
// `remove` false the message stays queued.
bool PeekMessage(Message* message, bool remove);

// Takes the next message, waiting for the system's events while there is none.
// False (with `message` holding it) for the quit message.
bool GetMessage(Message* message);

// Queues a message for `window`.
void PostMessage(Window* window, uint32_t id, uint64_t wParam, int64_t lParam);

// Asks the loop to end with `exitCode` (the first request's code is kept).
void PostQuitMessage(int exitCode);

// Calls the procedure of the message's window; 0 for a message without window.
int64_t DispatchMessage(const Message& message);

// Calls `window`'s procedure at once, as the system does for create and destroy.
int64_t SendMessage(Window* window, uint32_t id, uint64_t wParam, int64_t lParam);

}  // namespace platform
