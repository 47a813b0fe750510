// The millisecond clock can be replaced (an offline capture reads its own) and
// given back to the machine; both clocks can be held still (a still picture of
// one exact instant) and let go again.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(ClockOverride, MillisecondsReadTheOverrideUntilItIsRemoved) {
  // Far beyond the machine's clock, which counts from the process's start.
  uint32_t now = 4000000000u;
  platform::OverrideMilliseconds([&now] { return now; });
  EXPECT_EQ(platform::Milliseconds(), 4000000000u);
  now = 4000000099u;
  EXPECT_EQ(platform::Milliseconds(), 4000000099u);
  platform::OverrideMilliseconds({});
  EXPECT_LT(platform::Milliseconds(), 4000000000u) << "the machine's clock again";
}

uint64_t Counter() {
  uint64_t count = 0;
  EXPECT_TRUE(platform::QueryCounter(&count));
  return count;
}

TEST(ClockHold, HeldClocksStandStillAndRunAgainWhenLetGo) {
  platform::HoldClocks(true);
  const uint64_t count = Counter();
  const uint32_t milliseconds = platform::Milliseconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(Counter(), count);
  EXPECT_EQ(platform::Milliseconds(), milliseconds);
  platform::HoldClocks(false);
  uint64_t frequency = 0;
  ASSERT_TRUE(platform::QueryCounterFrequency(&frequency));
  // Let go, they show the time that passed meanwhile: at least the 30 ms slept.
  EXPECT_GE(Counter() - count, frequency * 30 / 1000);
  EXPECT_GE(platform::Milliseconds() - milliseconds, 30u);
}

TEST(ClockHold, TheHeldCounterIsNeverZero) {
  // Readers take 0 for a counter read at the wrong moment and read again.
  platform::HoldClocks(true);
  EXPECT_NE(Counter(), 0u);
  platform::HoldClocks(false);
}

}  // namespace
