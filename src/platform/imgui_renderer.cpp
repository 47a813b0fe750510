// ImGui's renderers: the OpenGL 2 (fixed-function) one for our compatibility
// contexts, the OpenGL 3 one (GLSL ES 3.00) for the OpenGL ES contexts our own
// GL layer draws on. ImGui draws with its own shaders there rather than through
// the layer: it needs nothing of GL 1.1, and saves and restores what it changes.
#include "platform/imgui_renderer.h"

#include <backends/imgui_impl_opengl2.h>
#include <backends/imgui_impl_opengl3.h>

#include "platform/gl_context.h"

namespace platform {

const ImGuiRenderer& ImGuiRendererForContext() {
  static const ImGuiRenderer kFixedFunction{[] { return ImGui_ImplOpenGL2_Init(); }, ImGui_ImplOpenGL2_NewFrame,
                                            ImGui_ImplOpenGL2_RenderDrawData, ImGui_ImplOpenGL2_Shutdown};
  static const ImGuiRenderer kShaders{[] { return ImGui_ImplOpenGL3_Init("#version 300 es"); },
                                      ImGui_ImplOpenGL3_NewFrame, ImGui_ImplOpenGL3_RenderDrawData,
                                      ImGui_ImplOpenGL3_Shutdown};
  return SelectedGLRenderer() == GLRenderer::kLayer ? kShaders : kFixedFunction;
}

}  // namespace platform
