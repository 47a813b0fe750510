#include "platform/clock.h"

#include <SDL.h>

#include <utility>

namespace platform {
namespace {

std::function<uint32_t()> gMillisecondsOverride;

}  // namespace

bool QueryCounterFrequency(uint64_t* frequency) {
  *frequency = SDL_GetPerformanceFrequency();
  return *frequency != 0;
}

bool QueryCounter(uint64_t* count) {
  *count = SDL_GetPerformanceCounter();
  return true;
}

uint32_t Milliseconds() { return gMillisecondsOverride ? gMillisecondsOverride() : SDL_GetTicks(); }

void OverrideMilliseconds(std::function<uint32_t()> clock) { gMillisecondsOverride = std::move(clock); }

}  // namespace platform
