// The capture's options: `-capture OUT` renders the show offline into OUT (a
// .mp4, .mkv or .webm file, or a folder of numbered PNG pictures and a WAV),
// `-fps N` or `-fps N/M` sets its picture rate, `-mode WxH` its size, and
// `-from ORDER` starts the show at a music order, in a capture or a live show.
#pragma once

#include <string>

#include "app/command_line.h"
#include "capture/capture_settings.h"
#include "engine/frame_rate.h"

// Reads "N" or "N/M" (positive whole numbers up to 1000000) for a rate of 1 to
// 1000 pictures a second. False for any other text; *rate is then unchanged.
bool ParseFrameRate(const char* text, FrameRate* rate);

struct CaptureRequest {
  bool given = false;  // -capture was given
  CaptureSettings settings;
  std::string error;  // not empty: an option was given wrongly, and why
};

// The capture asked for on the command line: -capture, -fps, the size from
// `mode` (its refresh is of no use offline) and the start order from -from.
CaptureRequest ReadCaptureRequest(const ModeOption& mode);

struct FromOption {
  int order = 0;      // 0: from the start
  std::string error;  // not empty: -from was given wrongly, and why
};

// The `-from ORDER` option (ORDER 0 to 65535).
FromOption ReadFromOption();
