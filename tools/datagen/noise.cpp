// Rng (PCG32) and hash-based lattice noise.
#include "noise.h"

#include <algorithm>
#include <cmath>

// The constructor runs one generator step on the seed, then calls Next once more, so the state
// used for the first value a caller draws has been stepped past the seed twice.
Rng::Rng(uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) { Next(); }

uint32_t Rng::Next() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
  // The output takes the state before the step, xor-shifts it and keeps 32 bits; the top 5 bits
  // then choose a rotation of 0 to 31.
  const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const uint32_t rot = static_cast<uint32_t>(old >> 59u);
  // The mask keeps the left shift in 0..31, so a rotation of 0 gives a shift of 0 rather than 32,
  // which would be undefined for a 32-bit value.
  return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

// Only the top 24 bits are kept, which a float holds exactly; the largest result is (2^24 - 1) /
// 2^24, so 1.0 is never returned.
float Rng::Uniform() { return (Next() >> 8) * (1.0f / 16777216.0f); }
float Rng::Range(float low, float high) { return low + (high - low) * Uniform(); }
// n must be above 0.
int Rng::Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

uint32_t Hash3(int32_t a, int32_t b, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(a) * 0x85EBCA6Bu ^
               static_cast<uint32_t>(b) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

namespace {

int Wrap(int i, int period) {
  // A period of 0 or less leaves the index as it is, so the noise does not tile.
  if (period <= 0) return i;
  const int m = i % period;
  // C++ remainder takes the sign of the dividend: with period 4, i = -1 gives m = -1 and then 3.
  return m < 0 ? m + period : m;
}

float Lattice(int x, int y, uint32_t seed, int period) {
  // Scaling the 32-bit hash by 2^-32 gives a value in [0, 1).
  return Hash3(Wrap(x, period), Wrap(y, period), seed) * (1.0f / 4294967296.0f);
}

// The slope is zero at t = 0 and t = 1, so neighbouring cells meet without visible creases.
float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

float ValueNoise(float x, float y, uint32_t seed, int period) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = SmoothStep(x - fx), ty = SmoothStep(y - fy);
  const float a = Lattice(ix, iy, seed, period), b = Lattice(ix + 1, iy, seed, period);
  const float c = Lattice(ix, iy + 1, seed, period), d = Lattice(ix + 1, iy + 1, seed, period);
  // Mixes along x on the lower and upper rows, then mixes those two results along y.
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float x, float y, uint32_t seed, int octaves, int period) {
  float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    // Offsetting the seed by 101 per octave gives each layer its own lattice, and doubling the
    // period below keeps every layer tiling over the same area.
    sum += amplitude * ValueNoise(x, y, seed + i * 101u, period);
    total += amplitude;
    x *= 2.0f;
    y *= 2.0f;
    period *= 2;
    amplitude *= 0.5f;
  }
  // Dividing by the summed amplitudes keeps the result in [0, 1]: with 3 octaves the total is 0.5
  // + 0.25 + 0.125 = 0.875.
  return sum / total;
}

float CellDistance(float x, float y, uint32_t seed, int period) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  // Any point in the 3 x 3 block of cells lies within about 2.83 cells, so 10 is always replaced.
  float best = 10.0f;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const uint32_t h = Hash3(Wrap(ix + dx, period), Wrap(iy + dy, period), seed);
      // The low 16 bits of the hash give the point's x offset and the high 16 bits its y offset,
      // each in [0, 1) inside its cell.
      const float px = ix + dx + (h & 0xFFFF) / 65536.0f;
      const float py = iy + dy + (h >> 16) / 65536.0f;
      best = std::min(best, std::hypot(x - px, y - py));
    }
  return best;
}
