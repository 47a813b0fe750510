// The dispatch table's default, the system driver's own functions, the switch
// to a replacement, and the choice of renderer with the lookup that follows it.
// This file sees the GL prototypes without the renaming macros, so `&::glBegin`
// is the driver's function; the browser build names no driver function at all.
#include "platform/gl_api.h"

#include "platform/gl_context.h"
#include "platform/gl_dispatch_table.h"

namespace {

#ifdef __EMSCRIPTEN__
// A browser has WebGL only, no OpenGL 1.1 driver: nothing is drawn before our
// layer is installed.
const GLDispatchTable kDriverTable = {};
#else
#define VANTARIS_GL_DRIVER(name) &::name,
const GLDispatchTable kDriverTable = {VANTARIS_GL_ENTRY_POINTS(VANTARIS_GL_DRIVER)};
#undef VANTARIS_GL_DRIVER
#endif

platform::GLLookup gInstalledLookup = nullptr;

#ifdef __EMSCRIPTEN__
// WebGL 2 is OpenGL ES 3.0: the show can only draw through our layer there.
platform::GLRenderer gRenderer = platform::GLRenderer::kLayer;
#else
platform::GLRenderer gRenderer = platform::GLRenderer::kDriver;
#endif

}  // namespace

GLDispatchTable gGL = kDriverTable;

namespace platform {

bool InstallGLEntryPoints(GLLookup lookup, const char** missing) {
  GLDispatchTable table{};
#define VANTARIS_GL_LOOKUP(name)                                      \
  table.name = reinterpret_cast<decltype(&::name)>(lookup(#name));    \
  if (table.name == nullptr) {                                        \
    *missing = #name;                                                 \
    return false;                                                     \
  }
  VANTARIS_GL_ENTRY_POINTS(VANTARIS_GL_LOOKUP)
#undef VANTARIS_GL_LOOKUP
  gGL = table;
  gInstalledLookup = lookup;
  return true;
}

void RestoreDriverGLEntryPoints() {
  gGL = kDriverTable;
  gInstalledLookup = nullptr;
}

GLLookup InstalledGLLookup() { return gInstalledLookup; }

void SelectGLRenderer(GLRenderer renderer) { gRenderer = renderer; }

GLRenderer SelectedGLRenderer() { return gRenderer; }

void* GetGLProcAddress(const char* name) {
  if (GLLookup layer = InstalledGLLookup()) {
    if (void* found = layer(name)) return found;
  }
  return GetDriverProcAddress(name);
}

}  // namespace platform
