// The shell around the engine: the process-wide values other rooms read (the
// window, the chosen mode, the no-fullscreen flag), the window procedure that
// turns the window's messages into actions and hands them on to the current
// message handler, the idle step, and the message loop that runs a frame
// whenever the window is active and no message is waiting.
#pragma once

#include "platform/messages.h"

class Review;

struct ChosenMode {
  int width = 640;
  int height = 480;
  int refresh = -1;  // Hz; 0 = the driver's default
};

constexpr int kHandlerSlots = 1;

struct Shell {
  platform::Window* window = nullptr;
  ChosenMode mode;
  int noFullscreen = 0;
  int active = 0;  // frames run only while the window has the focus
  platform::MessageHandler* handlers[kHandlerSlots] = {nullptr};
  int currentHandler = 0;
  Review* review = nullptr;  // the live show's review keys, once the engine exists
};

// The one shell of the process.
Shell& TheShell();

// The procedure of the application window.
int64_t ShellWindowProcedure(platform::Window* window, uint32_t message, uint64_t wParam,
                             int64_t lParam);

// Runs the current handler's frame (the loop calls it when the queue is empty).
void IdleStep();

// Dispatches messages and runs idle steps until the quit message; returns its
// exit code.
int RunMessageLoop();

// One turn of a loop the system drives (a browser's frames): every waiting
// message, then one idle step. False once the quit message came; *exitCode then
// holds its code.
bool RunOneTurn(int* exitCode);
