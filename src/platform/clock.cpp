#include "platform/clock.h"

#include <SDL.h>

namespace platform {

bool QueryCounterFrequency(uint64_t* frequency) {
  *frequency = SDL_GetPerformanceFrequency();
  return *frequency != 0;
}

bool QueryCounter(uint64_t* count) {
  *count = SDL_GetPerformanceCounter();
  return true;
}

uint32_t Milliseconds() { return SDL_GetTicks(); }

}  // namespace platform
