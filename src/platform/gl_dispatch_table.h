// The table the drawing rooms' OpenGL 1.1 calls go through (gl_dispatch.h names
// them onto it). It holds the system driver's functions from the start; a
// replacement implementation (our layer over OpenGL ES 3) is put in with
// InstallGLEntryPoints and taken out with RestoreDriverGLEntryPoints. Include it
// after the system's GL headers, whose prototypes give each field its type.
#pragma once

#include "platform/gl_api.h"

#include "platform/gl_entry_points.h"

struct GLDispatchTable {
#define VANTARIS_GL_FIELD(name) decltype(&::name) name;
  VANTARIS_GL_ENTRY_POINTS(VANTARIS_GL_FIELD)
#undef VANTARIS_GL_FIELD
};

extern GLDispatchTable gGL;

namespace platform {

using GLLookup = void* (*)(const char* name);

// Fills the table from `lookup`, which must know every entry point, and makes
// GetGLProcAddress ask it first. False (table unchanged) when a name is missing;
// `missing` then names it.
bool InstallGLEntryPoints(GLLookup lookup, const char** missing);

// The system driver's functions again, and GetGLProcAddress asking the driver only.
void RestoreDriverGLEntryPoints();

// The lookup installed over the driver's, or null.
GLLookup InstalledGLLookup();

}  // namespace platform
