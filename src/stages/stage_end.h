// The end of a stage that owns GL objects. Free releases only what is not a GL
// object, so such a stage releases its textures and display lists in its first
// Update after the end instead.
#pragma once

// Asked by an Update right after it has set `frame` from scaledTime; false means
// the rest of the Update has nothing to do. Before the start (-1) it stops. In
// the first update after the end (-2) it calls `release`, clears `loaded` and
// lets the rest of that update run on, as the show always has; every later
// update stops.
template <typename Release>
[[nodiscard]] bool UpdateGoesOn(float frame, int& loaded, Release release) {
  if (frame >= 0.0f) return true;
  if (frame >= -1.0f || loaded != 1) return false;
  release();
  loaded = 0;
  return true;
}

// For a stage tree given up before its end: runs `release` once while the stage
// still holds its GL objects (`loaded` 1) and clears `loaded`.
template <typename Release>
void ReleaseIfLoaded(int& loaded, Release release) {
  if (loaded != 1) return;
  release();
  loaded = 0;
}
