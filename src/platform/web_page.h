// The page a browser build plays in: how the show's frames are driven there
// and what the page is told. The browser calls us once per screen refresh
// instead of letting a loop run, and the page shows the position, marks a
// still picture as done and offers to play again when the show has ended.
#pragma once

#include <cstdint>

namespace platform::page {

// Calls `turn` once per browser frame until it returns false. Returns at once:
// the browser makes the calls after the program's entry has returned.
void RunTurns(bool (*turn)());

// Tells the page the music position of the picture just shown (order << 16 | row).
void ReportPosition(int32_t position);

// Tells the page the still picture it asked for is on the canvas.
void MarkStillDone();

// Tells the page the show has ended with `exitCode`, so it can offer another go.
void ShowEnded(int exitCode);

}  // namespace platform::page
