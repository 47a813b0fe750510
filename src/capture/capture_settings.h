// What one capture is asked to make: where, how large, how many pictures a
// second, and from which music order.
#pragma once

#include <string>

#include "display/gl_display.h"
#include "engine/frame_rate.h"

struct CaptureSettings {
  std::string output;  // a video file or a folder
  int width = 640;
  int height = 480;
  FrameRate rate{60, 1};
  int fromOrder = 0;  // 0: from the start
  PictureQuality quality;
};
