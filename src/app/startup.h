// Start-up and shut-down around the message loop: the data search path, the
// audio output, the no-fullscreen flag, the starting order and the engine; then, at the end, the
// audio output's release and the engine's destruction.
#pragma once

#include "app/shell.h"

// Says so, before any dialog, when the data set is nowhere to be found.
bool DataSetFound();

// Creates the window "Vantaris Tessary" in the shell's mode, with its icon and
// the shell's procedure, and shows it. False when the system refused.
bool OpenMainWindow(Shell& shell);

// Runs after the window exists. A failure is a fatal report: the loop then sees
// the quit message at once and no engine exists.
void StartUp();

// Runs after the loop has ended.
void ShutDown();
