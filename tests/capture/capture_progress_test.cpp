// What a capture says while it works and when it ends: clock texts, the
// progress line, the final line, and how often the progress is printed where
// nobody rewrites lines (a log).
#include "capture/capture_progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

TEST(ClockText, MinutesSecondsAndHundredths) {
  // Whole seconds are rounded, so 59.6 gives 1:00 and 65.4 gives 1:05.
  EXPECT_EQ(ClockText(0.0, false), "0:00");
  EXPECT_EQ(ClockText(65.4, false), "1:05");
  EXPECT_EQ(ClockText(59.6, false), "1:00");
  EXPECT_EQ(ClockText(164.0, true), "2:44.00");
  // Hundredths are rounded too: 163.899 gives 2:43.90. A negative time shows as 0:00.
  EXPECT_EQ(ClockText(163.899, true), "2:43.90");
  EXPECT_EQ(ClockText(-3.0, false), "0:00");
}

TEST(ProgressLine, PercentRateAndTimeLeft) {
  // 250 pictures in 10 s is 25 a second, which leaves 750 / 25 = 30 s. With no time elapsed the
  // rate shows 0.0 and the time left is unknown.
  EXPECT_EQ(ProgressLine(250, 1000, 10.0), "capture: 25% (250 of 1000 pictures), 25.0 pictures/s, 0:30 left");
  EXPECT_EQ(ProgressLine(0, 1000, 0.0), "capture: 0% (0 of 1000 pictures), 0.0 pictures/s, time left unknown");
  EXPECT_EQ(ProgressLine(1000, 1000, 20.0), "capture: 100% (1000 of 1000 pictures), 50.0 pictures/s, 0:00 left");
}

TEST(FinalLine, PicturesDurationSizeAndPlace) {
  // 9840 pictures at 60 fps is 164 s, or 2:44.00. 300 pictures at 30000/1001 fps is 300 × 1001 /
  // 30000 = 10.01 s, and the rate is shown as a fraction because its denominator is not 1.
  EXPECT_EQ(FinalLine(9840, {60, 1}, 640, 480, "vantaris.mp4"),
            "captured 9840 pictures (2:44.00 at 60 fps, 640x480) into vantaris.mp4");
  EXPECT_EQ(FinalLine(300, {30000, 1001}, 320, 240, "frames"),
            "captured 300 pictures (0:10.01 at 30000/1001 fps, 320x240) into frames");
}

TEST(CaptureProgress, ALogGetsOneLineAtEveryTenth) {
  std::FILE* log = std::tmpfile();
  ASSERT_NE(log, nullptr);
  CaptureProgress progress(log, 200, false);
  // Each of the 200 pictures is reported, yet the log gets one line per tenth, with the
  // percentages 10, 20 and so on up to 100: ten lines in all from Update and End together.
  for (int64_t done = 1; done <= 200; ++done) progress.Update(done);
  progress.End();
  std::rewind(log);
  std::string text;
  for (int c = std::fgetc(log); c != EOF; c = std::fgetc(log)) text += static_cast<char>(c);
  std::fclose(log);
  std::istringstream lines(text);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_EQ(line.rfind("capture: " + std::to_string((count + 1) * 10) + "% ", 0), 0u) << line;
  }
  EXPECT_EQ(count, 10);
}

}  // namespace
