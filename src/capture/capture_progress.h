// What a capture tells the person waiting for it, on standard error: a progress
// line while it works (percent, pictures a second, time left), rewritten in
// place on a terminal and printed at every tenth otherwise, and one line when it
// ends (pictures, duration, where the result is).
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/frame_rate.h"

// "1:05" for 65.4 seconds; "1:05.40" with `hundredths`.
std::string ClockText(double seconds, bool hundredths);

// "capture: 37% (3640 of 9840 pictures), 41.2 pictures/s, 2:30 left".
std::string ProgressLine(int64_t done, int64_t total, double elapsedSeconds);

// "captured 9840 pictures (2:44.00 at 60 fps, 640x480) into vantaris.mp4".
std::string FinalLine(int64_t pictures, const FrameRate& rate, int width, int height,
                      const std::string& where);

class CaptureProgress {
 public:
  CaptureProgress(std::FILE* out, int64_t total, bool terminal);
  // `done` pictures are captured; prints when it is time to.
  void Update(int64_t done);
  // Ends the progress line before the final one.
  void End();

 private:
  using Clock = std::chrono::steady_clock;

  std::FILE* out_;
  int64_t total_;
  bool terminal_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastPrinted_ = start_;
  int64_t lastTenth_ = 0;
  bool printed_ = false;
};
