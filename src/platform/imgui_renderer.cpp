// ImGui's OpenGL 2 (fixed-function) renderer, the one our compatibility contexts take.
#include "platform/imgui_renderer.h"

#include <backends/imgui_impl_opengl2.h>

namespace platform {

const ImGuiRenderer& ImGuiRendererForContext() {
  static const ImGuiRenderer kFixedFunction{[] { return ImGui_ImplOpenGL2_Init(); }, ImGui_ImplOpenGL2_NewFrame,
                                            ImGui_ImplOpenGL2_RenderDrawData, ImGui_ImplOpenGL2_Shutdown};
  return kFixedFunction;
}

}  // namespace platform
