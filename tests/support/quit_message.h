// What a test reads back from the message queue after code that may ask the
// program to quit (a fatal report, the engine's stop steps).
#pragma once

#include "platform/messages.h"

// Empties the queue; the exit code of the last quit message in it, or -1 when
// none was queued.
inline int TakeQuitCode() {
  platform::Message message;
  int code = -1;
  while (platform::PeekMessage(&message, true)) {
    if (message.id == platform::kMsgQuit) code = static_cast<int>(message.wParam);
  }
  return code;
}
