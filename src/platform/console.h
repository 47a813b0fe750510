// The console the program was started from, for its lines (-help, -version,
// errors). On Windows the show is a windowed program, so a double-click opens
// no console window; started from a console it has none of its own either, and
// writes there only once it has joined the one it was started from.
#pragma once

namespace platform {

// Joins the console the program was started from, if any: its standard output
// and error go there unless already sent elsewhere (a file, a pipe), and its
// control events (Ctrl+C, closing it) end the show. Called first in main.
void UseStartingConsole();

}  // namespace platform
