// The millisecond clock can be replaced (an offline capture reads its own) and
// given back to the machine.
#include "platform/clock.h"

#include <gtest/gtest.h>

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

}  // namespace
