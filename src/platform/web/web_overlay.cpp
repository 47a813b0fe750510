// The review overlay in a page: the panel's lines go into an element over the
// canvas, so they are never part of the show's picture.
#include <emscripten/emscripten.h>

#include <string>

#include "platform/overlay.h"

namespace platform {

namespace {

EM_JS(void, SetOverlayText, (const char* text), {
  if (Module.setOverlay) Module.setOverlay(UTF8ToString(text));
});

std::string PanelText(const OverlayPanel& panel) {
  std::string text;
  for (const std::string& line : panel.above) text += line + "\n";
  if (!panel.graph.empty()) {
    text += panel.graphLabel + ": " + std::to_string(panel.graph.back()) + "\n";
  }
  for (const std::string& line : panel.below) text += line + "\n";
  return text;
}

}  // namespace

void DrawOverlay(Window*, const OverlayPanel& panel, bool) { SetOverlayText(PanelText(panel).c_str()); }

void TakeAwayOverlay() { SetOverlayText(""); }

void ReleaseOverlay() { SetOverlayText(""); }

}  // namespace platform
