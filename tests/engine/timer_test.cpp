// The demo clock over a counter driven by hand: seconds from counts, the
// millisecond fallback without a counter, and a zero reading read again.
#include "engine/timer.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// A counter that gives the readings queued in it, and a millisecond clock.
struct HandCounter {
  bool hasCounter = true;
  uint64_t frequency = 1'000'000;
  std::deque<uint64_t> readings;
  uint32_t milliseconds = 0;
  int reads = 0;

  CounterSource Source() {
    return {[this](uint64_t* f) {
              *f = frequency;
              return hasCounter;
            },
            [this](uint64_t* count) {
              ++reads;
              if (!hasCounter) return false;
              *count = readings.front();
              readings.pop_front();
              return true;
            },
            [this] { return milliseconds; }};
  }
};

TEST(Timer, CountsSecondsFromTheCounter) {
  HandCounter counter;
  counter.readings = {5'000'000, 7'500'000};
  Timer timer(counter.Source());
  EXPECT_EQ(timer.frequency, 1'000'000.0f);
  timer.Reset(0.0f);
  timer.Update();
  EXPECT_FLOAT_EQ(timer.currentTime, 2.5f);
  EXPECT_EQ(timer.lastCount, 7'500'000u);
}

TEST(Timer, ResetSetsTheClocksValue) {
  HandCounter counter;
  counter.readings = {100, 100};
  Timer timer(counter.Source());
  timer.Reset(2.0f);
  EXPECT_EQ(timer.currentTime, 2.0f);
  timer.Update();
  EXPECT_FLOAT_EQ(timer.currentTime, 2.0f);
}

TEST(Timer, WithoutACounterTheMillisecondClockCountsSeconds) {
  HandCounter counter;
  counter.hasCounter = false;
  Timer timer(counter.Source());
  EXPECT_EQ(timer.frequencyCount, 1000u);
  counter.milliseconds = 40'000;
  timer.Reset(0.0f);
  counter.milliseconds = 41'500;
  timer.Update();
  EXPECT_FLOAT_EQ(timer.currentTime, 1.5f);
}

TEST(Timer, AZeroReadingIsReadAgain) {
  HandCounter counter;
  counter.readings = {0, 0, 42};
  Timer timer(counter.Source());
  EXPECT_EQ(timer.ReadCounter(), 42u);
  EXPECT_EQ(counter.reads, 3);
}

TEST(Timer, DifferencesStayExactOnLargeCounts) {
  // Counts beyond a float's 24 bits: only the difference may be converted.
  HandCounter counter;
  counter.readings = {(uint64_t{1} << 40) + 1, (uint64_t{1} << 40) + 3};
  counter.frequency = 4;
  Timer timer(counter.Source());
  timer.Reset(10.0f);
  timer.Update();
  EXPECT_EQ(timer.currentTime, 10.5f);
}

}  // namespace
