// The surface an offline capture draws on: SDL's offscreen driver (Mesa's
// llvmpipe through EGL), chosen before the video system starts so that a capture
// needs no display and renders the same pictures on every machine (on Windows a
// window that is never shown: windows/capture_surface.cpp), and the read-back
// of a finished picture.
#pragma once

#include <cstdint>

namespace platform {

// Selects the offscreen video driver, whatever the environment asks for (on
// Windows, the system's own), and starts the video system. False (with `why` set) when it cannot start.
bool StartOffscreenVideo(const char** why);

// Reads the current context's finished picture of width x height pixels into
// `rgba` (4 bytes a pixel, rows top first, as pictures are stored).
void ReadPicture(int width, int height, uint8_t* rgba);

}  // namespace platform
