// The review's pieces that need no show: the loop key's three presses and what a
// seek does to them, the lines' position and clock texts, the first free
// screenshot name, and the keys in the usage text.
#include "app/review.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "support/test_files.h"

namespace {

struct Step {
  char action;  // 'L' pressed on `order`, 'S' a seek
  int order;
  int first;    // the loop to play afterwards (-1: none)
  int last;
};

void Play(const std::vector<Step>& steps) {
  LoopKey key;
  int number = 0;
  for (const Step& step : steps) {
    const LoopKey::Loop loop = step.action == 'L' ? key.Press(step.order) : key.Seek();
    EXPECT_EQ(loop.first, step.first) << "step " << number;
    EXPECT_EQ(loop.last, step.last) << "step " << number;
    ++number;
  }
}

TEST(LoopKey, LoopsOneOrderThenTheRangeThenStops) {
  Play({{'L', 7, 7, 7}, {'S', 0, -1, -1}, {'L', 9, 7, 9}, {'L', 9, -1, -1}, {'L', 3, 3, 3}});
  // The other end may lie before the first.
  Play({{'L', 12, 12, 12}, {'S', 0, -1, -1}, {'L', 10, 10, 12}});
}

TEST(LoopKey, SecondPressOnTheSameOrderStops) { Play({{'L', 5, 5, 5}, {'L', 5, -1, -1}, {'L', 6, 6, 6}}); }

TEST(LoopKey, SeekEndsARangeForGood) {
  Play({{'L', 2, 2, 2}, {'S', 0, -1, -1}, {'L', 4, 2, 4}, {'S', 0, -1, -1}, {'L', 8, 8, 8}});
}

TEST(ReviewTexts, PositionAndClock) {
  EXPECT_EQ(PositionText(MusicPos(12, 32)), "12:32");
  EXPECT_EQ(PositionText(MusicPos(3, 5)), "3:05");
  EXPECT_EQ(PositionText(MusicPos(0, 0)), "0:00");
  EXPECT_EQ(ClockText(0.0f), "00:00.00");
  EXPECT_EQ(ClockText(83.456f), "01:23.45");
  EXPECT_EQ(ClockText(600.0f), "10:00.00");
  EXPECT_EQ(ClockText(-1.0f), "00:00.00");
}

TEST(NextScreenshotName, TakesTheFirstFreeNumberAndNeverAnExistingFile) {
  TempDir folder;
  folder.Write("vantaris-0001.png", "taken");
  folder.Write("vantaris-0003.png", "taken");
  int next = 1;
  EXPECT_EQ(NextScreenshotName(folder.Path(), &next), folder.Path() / "vantaris-0002.png");
  EXPECT_EQ(next, 3);
  EXPECT_EQ(NextScreenshotName(folder.Path(), &next), folder.Path() / "vantaris-0004.png");
  EXPECT_EQ(next, 5);
}

TEST(PrintUsage, ListsEveryKey) {
  TempDir scratch;
  const std::filesystem::path file = scratch.Path() / "usage.txt";
  std::FILE* out = std::fopen(file.string().c_str(), "wb");
  ASSERT_NE(out, nullptr);
  PrintUsage(out);
  std::fclose(out);
  const std::vector<unsigned char> bytes = ReadFileBytes(file);
  const std::string usage(bytes.begin(), bytes.end());
  for (const char* key : {"Esc", "Space", "Left / Right", "PgUp / PgDn", "Home", "\n  .", "L ", "F1", "F12",
                          "Alt+Enter", "vantaris-NNNN.png"}) {
    EXPECT_NE(usage.find(key), std::string::npos) << key;
  }
}

}  // namespace
