// The overlay's own ImGui context on the show's window: no input (the panel is
// read, never clicked), the display size taken from the window at each frame.
#include "platform/overlay.h"

#include <algorithm>
#include <chrono>

#include "platform/gl.h"
#include "platform/imgui_renderer.h"
#include "platform/sdl_window.h"

namespace platform {
namespace {

const ImVec2 kPanelCorner{8.0f, 8.0f};
constexpr float kPanelOpacity = 0.75f;
const ImVec2 kGraphSize{260.0f, 56.0f};

struct Overlay {
  ImGuiContext* context = nullptr;
  const ImGuiRenderer* renderer = nullptr;
  std::chrono::steady_clock::time_point lastFrame;
};

Overlay gOverlay;

void SetUp() {
  gOverlay.context = ImGui::CreateContext();
  ImGui::SetCurrentContext(gOverlay.context);
  ImGui::GetIO().IniFilename = nullptr;  // nothing is stored between runs
  ImGui::StyleColorsDark();
  gOverlay.renderer = &ImGuiRendererForContext();
  gOverlay.renderer->init();
  gOverlay.lastFrame = std::chrono::steady_clock::now();
}

void BeginFrame(Window* window) {
  ImGuiIO& io = ImGui::GetIO();
  int width = 0;
  int height = 0;
  int surfaceWidth = 0;
  int surfaceHeight = 0;
  SDL_GetWindowSize(window->sdl, &width, &height);
  SDL_GL_GetDrawableSize(window->sdl, &surfaceWidth, &surfaceHeight);
  io.DisplaySize = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
  io.DisplayFramebufferScale = {static_cast<float>(surfaceWidth) / io.DisplaySize.x,
                                static_cast<float>(surfaceHeight) / io.DisplaySize.y};
  const auto now = std::chrono::steady_clock::now();
  io.DeltaTime = std::max(std::chrono::duration<float>(now - gOverlay.lastFrame).count(), 1e-4f);
  gOverlay.lastFrame = now;
  gOverlay.renderer->newFrame();
  ImGui::NewFrame();
}

void Lines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) ImGui::TextUnformatted(line.c_str());
}

void Panel(const OverlayPanel& panel) {
  ImGui::SetNextWindowPos(kPanelCorner);
  ImGui::SetNextWindowBgAlpha(kPanelOpacity);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoInputs |
                                 ImGuiWindowFlags_NoFocusOnAppearing;
  ImGui::Begin("##review", nullptr, flags);
  Lines(panel.above);
  ImGui::TextUnformatted(panel.graphLabel.c_str());
  ImGui::PlotLines("##graph", panel.graph.data(), static_cast<int>(panel.graph.size()), 0, nullptr, 0.0f,
                   panel.graphMax, kGraphSize);
  ImGui::Separator();
  Lines(panel.below);
  ImGui::End();
}

}  // namespace

void DrawOverlay(Window* window, const OverlayPanel& panel) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  if (gOverlay.context == nullptr) SetUp();
  ImGui::SetCurrentContext(gOverlay.context);
  BeginFrame(window);
  Panel(panel);
  ImGui::Render();
  // The renderer restores most of what it changes; the rest (current colour and
  // the like) comes back with the attribute stack, so the show's next picture
  // is drawn as if the overlay had never been there.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  gOverlay.renderer->render(ImGui::GetDrawData());
  glPopAttrib();
  ImGui::SetCurrentContext(previous);
}

void ReleaseOverlay() {
  if (gOverlay.context == nullptr) return;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(gOverlay.context);
  gOverlay.renderer->shutdown();
  ImGui::DestroyContext(gOverlay.context);
  ImGui::SetCurrentContext(previous == gOverlay.context ? nullptr : previous);
  gOverlay = Overlay{};
}

}  // namespace platform
