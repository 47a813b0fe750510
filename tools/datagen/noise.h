// Deterministic randomness for the generator: a small seeded generator and
// lattice noise built on an integer hash, so every run on every machine draws
// the same numbers (the standard library's distributions differ between
// implementations and are not used).
#pragma once

#include <cstdint>

// PCG32 (O'Neill's permuted congruential generator), one stream per seed.
class Rng {
 public:
  explicit Rng(uint64_t seed);
  uint32_t Next();
  float Uniform();                    // [0, 1)
  float Range(float low, float high); // [low, high)
  int Below(int n);                   // 0 .. n-1

 private:
  uint64_t state_;
};

// Smooth value noise in [0, 1] on an integer lattice; with a period p > 0 the
// lattice wraps every p cells, so the noise tiles seamlessly.
float ValueNoise(float x, float y, uint32_t seed, int period = 0);
// Sum of `octaves` noise layers, each of double frequency and half amplitude, in [0, 1].
float Fbm(float x, float y, uint32_t seed, int octaves, int period = 0);
// Cellular noise: distance from (x, y) to the nearest of one random point per
// lattice cell, in cells (0 at a point); tiles with the period like ValueNoise.
float CellDistance(float x, float y, uint32_t seed, int period = 0);
// A 32-bit hash of three integers.
uint32_t Hash3(int32_t a, int32_t b, uint32_t seed);
