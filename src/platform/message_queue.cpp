// The one message queue: messages posted by the program, the system's events
// translated as they are pumped, and the pending quit with its exit code.
#include <deque>

#include "platform/system_events.h"

namespace platform {
namespace {

std::deque<Message> gQueue;
bool gQuitPending = false;
int gQuitCode = 0;

// The next message: queued ones first, the quit only once the queue is empty.
bool TakeNext(Message* message, bool remove) {
  if (!gQueue.empty()) {
    *message = gQueue.front();
    if (remove) gQueue.pop_front();
    return true;
  }
  if (!gQuitPending) return false;
  *message = Message{nullptr, kMsgQuit, static_cast<uint64_t>(gQuitCode), 0};
  if (remove) gQuitPending = false;
  return true;
}

}  // namespace

bool PeekMessage(Message* message, bool remove) {
  PumpSystemEvents();
  return TakeNext(message, remove);
}

bool GetMessage(Message* message) {
  while (!TakeNext(message, true)) {
    // Waiting for nothing would hang: end the loop as a failure instead.
    if (!WaitSystemEvent()) PostQuitMessage(1);
  }
  return message->id != kMsgQuit;
}

void PostMessage(Window* window, uint32_t id, uint64_t wParam, int64_t lParam) {
  gQueue.push_back(Message{window, id, wParam, lParam});
}

void PostQuitMessage(int exitCode) {
  if (gQuitPending) return;
  gQuitPending = true;
  gQuitCode = exitCode;
}

void DropMessagesFor(const Window* window) {
  std::erase_if(gQueue, [window](const Message& message) { return message.window == window; });
}

int64_t DispatchMessage(const Message& message) {
  return SendMessage(message.window, message.id, message.wParam, message.lParam);
}

int64_t SendMessage(Window* window, uint32_t id, uint64_t wParam, int64_t lParam) {
  const WindowProcedure procedure = window == nullptr ? nullptr : ProcedureOf(window);
  if (procedure == nullptr) return 0;
  return procedure(window, id, wParam, lParam);
}

}  // namespace platform
