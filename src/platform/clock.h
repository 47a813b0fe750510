// The machine's clocks: a high-resolution performance counter with its frequency,
// and a millisecond clock. Each returns false or 0 where the machine has none, so
// callers keep their fallbacks. An offline capture replaces the millisecond
// clock with its own, so that what reads it sees the same values on every run.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Counter ticks per second; false when there is no high-resolution counter.
bool QueryCounterFrequency(uint64_t* frequency);
// The counter's current reading; false when there is no high-resolution counter.
bool QueryCounter(uint64_t* count);
// Milliseconds since some fixed moment (wraps after about 49 days).
uint32_t Milliseconds();

// Milliseconds() reads `clock` from now on; an empty function gives the machine's
// clock back.
void OverrideMilliseconds(std::function<uint32_t()> clock);

// With `hold` the counter and the millisecond clock stand still from now on,
// for a picture that must show one exact instant of the show; without it they
// run again (having skipped the time they stood).
void HoldClocks(bool hold);

}  // namespace platform
