// The offscreen driver chosen through SDL's environment.
#include "platform/capture_surface.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/window.h"

namespace platform {

// Requests SDL's offscreen driver only while video has not started, since SDL reads that variable
// when video starts; it then succeeds only if StartVideo reports offscreen, and sets `why` itself
// when a desktop driver already runs.
bool StartOffscreenVideo(const char** why) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  switch (StartVideo(why)) {
    case VideoKind::kOffscreen:
      return true;
    case VideoKind::kDesktop:
      *why = "the video system already runs on a desktop driver";
      return false;
    case VideoKind::kNone:
      break;
  }
  return false;
}

}  // namespace platform
