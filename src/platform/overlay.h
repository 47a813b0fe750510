// The review overlay of the live show: a small panel of text lines and one
// graph, drawn with Dear ImGui over the finished picture of the show's window
// (after the show has drawn, before the buffers are swapped), leaving the
// show's OpenGL state as it found it.
#pragma once

#include <string>
#include <vector>

#include "platform/window.h"

namespace platform {

struct OverlayPanel {
  std::vector<std::string> above;  // lines above the graph
  std::string graphLabel;
  std::vector<float> graph;        // oldest value first
  float graphMax = 1.0f;           // the value at the graph's top
  std::vector<std::string> below;  // lines under it
};

// Draws `panel` at the top left of `window`'s drawing surface, with the show's
// context current. The first call sets the overlay up.
void DrawOverlay(Window* window, const OverlayPanel& panel);

// Releases what the overlay drew with (the show's context still current);
// harmless when it never drew.
void ReleaseOverlay();

}  // namespace platform
