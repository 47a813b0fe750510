// The capture's surface on Windows: a window of the system's own video driver
// that is never shown (SDL's offscreen driver needs EGL, which Windows lacks).
// The capture creates its window hidden and keeps it so.
#include "platform/capture_surface.h"

#include "platform/window.h"

namespace platform {

bool StartOffscreenVideo(const char** why) { return StartVideo(why) != VideoKind::kNone; }

}  // namespace platform
