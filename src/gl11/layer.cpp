// Starting and stopping the layer, and the names it answers to.
#include <cstring>

#include "gl11/entry_points.h"
#include "gl11/es3_calls.h"
#include "gl11/gl11.h"
#include "gl11/pipeline.h"
#include "platform/gl_entry_points.h"

namespace gl11 {
namespace {

struct Named {
  const char* name;
  void* function;
};

// Every entry point of the program's list must exist here, or this fails to compile.
#define VANTARIS_GL11_NAMED(name) {#name, reinterpret_cast<void*>(&gl11::name)},
const Named kEntryPoints[] = {VANTARIS_GL_ENTRY_POINTS(VANTARIS_GL11_NAMED)
                              VANTARIS_GL11_NAMED(glPointParameterfEXT)
                              VANTARIS_GL11_NAMED(glPointParameterfvEXT)};
#undef VANTARIS_GL11_NAMED

bool gStarted = false;

// GL 1.1's initial state, sent to the fresh context (ES starts with dithering
// on, like GL, and the viewport covering the surface, which it reports).
void StartState() {
  state = LayerState{};
  es.GetIntegerv(GL_VIEWPORT, state.current.passedOn.viewport.data());
  ApplyPassedOnState();
  es.PixelStorei(GL_PACK_ALIGNMENT, state.pixelStore.packAlignment);
  es.PixelStorei(GL_UNPACK_ALIGNMENT, state.pixelStore.unpackAlignment);
}

}  // namespace

bool Start(void* (*loader)(const char* name), std::string* error) {
  if (gStarted) Stop();
  const char* missing = nullptr;
  if (!LoadEs3Calls(loader, &missing)) {
    *error = std::string("the OpenGL ES context has no ") + missing;
    return false;
  }
  if (!StartPipeline(error)) return false;
  StartState();
  gStarted = true;
  return true;
}

void Stop() {
  if (!gStarted) return;
  ReleaseAllLists();
  StopPipeline();
  gStarted = false;
}

void* EntryPoint(const char* name) {
  for (const Named& entry : kEntryPoints) {
    if (std::strcmp(entry.name, name) == 0) return entry.function;
  }
  return nullptr;
}

}  // namespace gl11
