// Inside the platform layer only: what the one message queue needs from the
// system under it (SDL on the desktop, the browser's page), so that the queue
// itself is the same everywhere.
#pragma once

#include "platform/messages.h"

namespace platform {

// Turns the events the system has ready into queued messages.
void PumpSystemEvents();

// Waits for the system's next event and queues what it means; false (after
// saying why on standard error) when there is nothing to wait on.
bool WaitSystemEvent();

// The procedure of one of our windows.
WindowProcedure ProcedureOf(const Window* window);

// Forgets the queued messages of a window that is going away.
void DropMessagesFor(const Window* window);

}  // namespace platform
