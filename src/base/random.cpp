#include "base/random.h"

namespace {

// The generator's state, shared by every stage that draws random values.
uint32_t gRandomState = 1;

}  // namespace

namespace vnt {

int rand() {
  gRandomState = gRandomState * 214013u + 2531011u;
  return static_cast<int>((gRandomState >> 16) & 0x7FFFu);
}

void srand(uint32_t seed) { gRandomState = seed; }

}  // namespace vnt
