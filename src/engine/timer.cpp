#include "engine/timer.h"

#include "platform/clock.h"

namespace {

constexpr uint64_t kMillisecondsPerSecond = 1000;

}  // namespace

CounterSource SystemCounterSource() {
  return {platform::QueryCounterFrequency, platform::QueryCounter, platform::Milliseconds};
}

Timer::Timer(CounterSource source) : source_(std::move(source)) {
  // Without a counter the readings come from the millisecond clock, so the two
  // fallbacks pair up and the clock still counts seconds.
  if (!source_.queryFrequency(&frequencyCount)) frequencyCount = kMillisecondsPerSecond;
  frequency = static_cast<float>(static_cast<int64_t>(frequencyCount));
}

void Timer::Reset(float t) {
  baseTime = t;
  currentTime = t;
  startCount = ReadCounter();
}

void Timer::Update() {
  lastCount = ReadCounter();
  // The difference is taken in 64 bits and only the final sum is rounded to a
  // float, so the clock keeps its resolution as long as a float allows.
  const double elapsed = static_cast<double>(static_cast<int64_t>(lastCount - startCount));
  currentTime = static_cast<float>(elapsed / frequency + baseTime);
}

uint64_t Timer::ReadCounter() {
  uint64_t count = 0;
  if (!source_.queryCounter(&count)) return source_.milliseconds();
  // A counter read at the wrong moment may give 0: read it again.
  while (count == 0) source_.queryCounter(&count);
  return count;
}
