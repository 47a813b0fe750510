// Timer: the demo clock, seconds as a float since the last Reset. It reads a
// high-resolution counter and falls back to a millisecond clock where there is
// none. The counter source is a parameter, so the clock can be driven by hand.
#pragma once

#include <cstdint>
#include <functional>

// Where the timer's readings come from (the machine's clocks by default).
struct CounterSource {
  std::function<bool(uint64_t*)> queryFrequency;  // false: no high-resolution counter
  std::function<bool(uint64_t*)> queryCounter;    // false: no high-resolution counter
  std::function<uint32_t()> milliseconds;
};

CounterSource SystemCounterSource();

class Timer {
 public:
  // Reads the counter's frequency (1000 per second when there is no counter).
  explicit Timer(CounterSource source = SystemCounterSource());

  // The clock reads `t` from now on.
  void Reset(float t);
  // Reads the counter and sets currentTime.
  void Update();
  // The counter, or the millisecond clock without one; never a zero reading.
  uint64_t ReadCounter();

  float baseTime = 0.0f;     // clock value at the last Reset
  float currentTime = 0.0f;  // clock value at the last Update: the demo clock
  float frequency = 0.0f;    // counts per second
  uint64_t startCount = 0;   // reading at the last Reset
  uint64_t lastCount = 0;    // reading at the last Update
  uint64_t frequencyCount = 0;

 private:
  CounterSource source_;
};
