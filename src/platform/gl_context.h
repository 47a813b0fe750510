// The window's OpenGL side: its pixel format, the rendering context, the buffer
// swap, vsync and the lookup of extension entry points.
#pragma once

#include "platform/window.h"

namespace platform {

using GLContext = void*;

// Who draws the show's OpenGL 1.1 calls: the system's compatibility-profile
// driver, or our own layer over an OpenGL ES 3 context.
enum class GLRenderer { kDriver, kLayer };

// Chosen before any window or context is made: later contexts are of its kind
// (compatibility profile, or OpenGL ES 3.0).
void SelectGLRenderer(GLRenderer renderer);
GLRenderer SelectedGLRenderer();

// Gives the window's drawing surface `format`; the window is made anew (same
// place, size and look) when it was created with another one. False when the
// system has no such format.
bool SetPixelFormat(Window* window, const PixelFormat& format);

// Creates a rendering context for the window; null on failure.
GLContext CreateGLContext(Window* window);

// Binds `context` to `window` on this thread; null and null unbind. False on failure.
bool MakeCurrent(Window* window, GLContext context);

void DeleteGLContext(GLContext context);

// What the current context's drawing surface really has.
PixelFormat DescribePixelFormat();

// Ties buffer swaps to the screen's refresh: adaptive where the driver has it,
// plain otherwise, none where neither is possible.
void EnableVsync();

void SwapBuffers(Window* window);

// Whether the picture is on the screen once SwapBuffers returns. A browser
// shows it only after the frame's callback has returned: about when the next
// frame begins.
bool SwapShowsPicture();
// How many frames more a picture waits, after the moment SwapShowsPicture
// speaks of, before it is on the screen: none on a desktop. A browser draws
// the page's canvas in its own GPU process and composites it after that, and
// tells the page nothing of when: two frames, measured in Chromium against the
// sound (without them each picture came 131 ms after its sound at 15 frames a
// second, and 65 to 81 ms at about 30).
int FramesShownLater();

// The address of an OpenGL entry point: the installed layer's (gl_dispatch.h)
// when it has one, the driver's otherwise; null when neither has it.
void* GetGLProcAddress(const char* name);

// The driver's own entry point, never the layer's: what the layer itself draws with.
void* GetDriverProcAddress(const char* name);

}  // namespace platform
