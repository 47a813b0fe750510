// The review overlay of the live show: a small panel of text lines and one
// graph, drawn with Dear ImGui over the finished picture of the show's window
// (after the show has drawn, before the buffers are swapped), leaving the
// show's OpenGL state as it found it. The show draws each picture over the last
// one without clearing it, so what the panel covered is kept and put back
// before the show draws again: the panel never becomes part of a picture.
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
// context current. The first call sets the overlay up. `onShowCanvas`: the
// panel lands in the buffer the show draws its next picture over, so what it
// covers is kept for TakeAwayOverlay (not so when the show draws elsewhere and
// the panel goes on the window's buffer only).
void DrawOverlay(Window* window, const OverlayPanel& panel, bool onShowCanvas);

// Puts back what the last DrawOverlay covered, as the show had drawn it; call
// before the show draws its next picture. Nothing when the panel was not drawn.
void TakeAwayOverlay();

// Releases what the overlay drew with (the show's context still current);
// harmless when it never drew.
void ReleaseOverlay();

}  // namespace platform
