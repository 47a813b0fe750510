// The overlay's own ImGui context on the show's window: no input (the panel is
// read, never clicked), the display size taken from the window at each frame.
#include "platform/overlay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "platform/gl.h"
#include "platform/imgui_renderer.h"
#include "platform/sdl_window.h"

namespace platform {
namespace {

const ImVec2 kPanelCorner{8.0f, 8.0f};
constexpr float kPanelOpacity = 0.75f;
const ImVec2 kGraphSize{260.0f, 56.0f};

// A rectangle of the drawing surface in OpenGL's pixels (origin bottom left).
struct SurfaceRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct Overlay {
  ImGuiContext* context = nullptr;
  const ImGuiRenderer* renderer = nullptr;
  std::chrono::steady_clock::time_point lastFrame;
  SurfaceRect surface;            // the whole drawing surface
  SurfaceRect covered;            // where the panel was drawn last
  std::vector<uint8_t> under;     // the show's pixels there, RGBA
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

// The panel's window (the current one) on the drawing surface.
SurfaceRect PanelRect() {
  const ImGuiIO& io = ImGui::GetIO();
  const ImVec2 scale = io.DisplayFramebufferScale;
  const int surfaceWidth = static_cast<int>(io.DisplaySize.x * scale.x);
  const int surfaceHeight = static_cast<int>(io.DisplaySize.y * scale.y);
  const ImVec2 position = ImGui::GetWindowPos();
  const ImVec2 size = ImGui::GetWindowSize();
  const int left = std::clamp(static_cast<int>(std::floor(position.x * scale.x)), 0, surfaceWidth);
  const int right = std::clamp(static_cast<int>(std::ceil((position.x + size.x) * scale.x)), 0, surfaceWidth);
  const int top = std::clamp(static_cast<int>(std::floor(position.y * scale.y)), 0, surfaceHeight);
  const int bottom = std::clamp(static_cast<int>(std::ceil((position.y + size.y) * scale.y)), 0, surfaceHeight);
  gOverlay.surface = {0, 0, surfaceWidth, surfaceHeight};
  return {left, surfaceHeight - bottom, right - left, bottom - top};
}

// Pixel coordinates on the whole surface for the raster position, GL 1.1's way.
void PixelSpace(const SurfaceRect& surface) {
  glViewport(0, 0, surface.width, surface.height);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, surface.width, 0.0, surface.height, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

void LeavePixelSpace() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

// Keeps the show's pixels of `rect` before the panel covers them.
void KeepUnder(const SurfaceRect& rect) {
  gOverlay.covered = rect;
  gOverlay.under.resize(static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height) * 4);
  if (gOverlay.under.empty()) return;
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, gOverlay.under.data());
  glPopClientAttrib();
}

void Panel(const OverlayPanel& panel, bool keepUnder) {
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
  if (keepUnder) KeepUnder(PanelRect());
  ImGui::End();
}

}  // namespace

void DrawOverlay(Window* window, const OverlayPanel& panel, bool onShowCanvas) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  if (gOverlay.context == nullptr) SetUp();
  ImGui::SetCurrentContext(gOverlay.context);
  BeginFrame(window);
  Panel(panel, onShowCanvas);
  ImGui::Render();
  // The renderer restores most of what it changes; the rest (current colour and
  // the like) comes back with the attribute stack, so the show's next picture
  // is drawn as if the overlay had never been there.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  gOverlay.renderer->render(ImGui::GetDrawData());
  glPopAttrib();
  ImGui::SetCurrentContext(previous);
}

void TakeAwayOverlay() {
  if (gOverlay.under.empty()) return;
  const SurfaceRect& rect = gOverlay.covered;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  // The pixels go back exactly as they were read: nothing may touch them on the way.
  for (GLenum capability : {GL_DEPTH_TEST, GL_BLEND, GL_TEXTURE_2D, GL_LIGHTING, GL_FOG, GL_ALPHA_TEST,
                            GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_DITHER, GL_COLOR_LOGIC_OP}) {
    glDisable(capability);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelZoom(1.0f, 1.0f);
  PixelSpace(gOverlay.surface);
  glRasterPos2i(rect.x, rect.y);
  glDrawPixels(rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, gOverlay.under.data());
  LeavePixelSpace();
  glPopClientAttrib();
  glPopAttrib();
  gOverlay.under.clear();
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
