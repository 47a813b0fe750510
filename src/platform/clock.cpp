#include "platform/clock.h"

#include <chrono>
#include <utility>

namespace platform {
namespace {

using Steady = std::chrono::steady_clock;

std::function<uint32_t()> gMillisecondsOverride;
bool gHeld = false;
Steady::time_point gHeldAt;

// The clocks count from the process's first reading, as the system's did.
Steady::duration SinceStart() {
  static const Steady::time_point start = Steady::now();
  return (gHeld ? gHeldAt : Steady::now()) - start;
}

}  // namespace

bool QueryCounterFrequency(uint64_t* frequency) {
  *frequency = std::chrono::nanoseconds(std::chrono::seconds(1)).count();
  return true;
}

bool QueryCounter(uint64_t* count) {
  // Never 0, which readers take for a counter read at the wrong moment.
  *count = static_cast<uint64_t>(std::chrono::nanoseconds(SinceStart()).count()) | 1u;
  return true;
}

uint32_t Milliseconds() {
  if (gMillisecondsOverride) return gMillisecondsOverride();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(SinceStart()).count());
}

void OverrideMilliseconds(std::function<uint32_t()> clock) { gMillisecondsOverride = std::move(clock); }

void HoldClocks(bool hold) {
  if (hold && !gHeld) gHeldAt = Steady::now();
  gHeld = hold;
}

}  // namespace platform
