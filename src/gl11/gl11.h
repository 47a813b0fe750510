// Our own OpenGL 1.1, the part of it the show calls, drawn with OpenGL ES 3.0 /
// WebGL 2 shaders. The program keeps calling GL by its 1.1 names; the platform's
// dispatch table sends those calls here once Start has succeeded on a current
// ES 3 context. A call or value outside the subset is reported once on standard
// error and otherwise ignored, so nothing is ever drawn wrong in silence.
#pragma once

#include <string>

namespace gl11 {

// Starts the layer on the current OpenGL ES 3 context, whose entry points come
// from `loader`. False, with `error` set, when the context cannot serve it.
bool Start(void* (*loader)(const char* name), std::string* error);

// Releases the layer's objects (the context must still be current).
void Stop();

// The layer's function for a GL 1.1 or extension entry point name
// ("glBegin", "glPointParameterfEXT"), or null when the layer has none.
void* EntryPoint(const char* name);

}  // namespace gl11
