// FrameRate: a rate of pictures as a fraction (60, or 30000/1001), and the grid
// it lays over the show: picture i is taken at i x denominator / numerator
// seconds, and the sound up to that instant is a whole number of audio frames.
// Counting in integers keeps pictures and sound on the same instants however
// long the show runs.
#pragma once

#include <cstdint>

struct FrameRate {
  int64_t numerator = 60;  // pictures per `denominator` seconds
  int64_t denominator = 1;

  // The instant of picture `index`, in seconds.
  double TimeAt(int64_t index) const {
    return static_cast<double>(index) * static_cast<double>(denominator) / static_cast<double>(numerator);
  }
  // The audio frames at `sampleRate` from the start up to picture `index`'s instant.
  uint64_t AudioFramesAt(int64_t index, int sampleRate) const {
    return static_cast<uint64_t>(index) * static_cast<uint64_t>(denominator) * static_cast<uint64_t>(sampleRate) /
           static_cast<uint64_t>(numerator);
  }
  // The audio frames between picture `index` - 1 and picture `index`.
  uint64_t AudioFramesBefore(int64_t index, int sampleRate) const {
    return index <= 0 ? 0 : AudioFramesAt(index, sampleRate) - AudioFramesAt(index - 1, sampleRate);
  }
};
