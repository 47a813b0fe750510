// The program's own random numbers, the same on every platform so that the show
// looks the same everywhere: a 32-bit linear congruential generator,
// state = state x 214013 + 2531011, result = bits 16 to 30 of the state (0..32767).
// The state starts at 1; the credits stage reseeds it from the millisecond clock.
#pragma once

#include <cstdint>

// In a namespace of its own, apart from the C library's rand and srand.
namespace vnt {

constexpr int kRandMax = 0x7FFF;

int rand();
void srand(uint32_t seed);

}  // namespace vnt
