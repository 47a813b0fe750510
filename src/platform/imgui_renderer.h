// Inside the platform layer only: the Dear ImGui renderer for the OpenGL the
// current context speaks. The dialogs and the review overlay draw through it, so
// that the choice of renderer is made here and nowhere else.
#pragma once

#include <imgui.h>

namespace platform {

struct ImGuiRenderer {
  bool (*init)();
  void (*newFrame)();
  void (*render)(ImDrawData* data);
  void (*shutdown)();
};

// The renderer for the selected renderer's contexts (gl_context.h).
const ImGuiRenderer& ImGuiRendererForContext();

}  // namespace platform
