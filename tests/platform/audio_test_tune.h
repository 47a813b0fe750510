// Small tunes for the audio and music tests, written with the XM writer: one
// channel, a square-wave instrument struck on every row, speed 1 at 125 BPM, so
// every row lasts exactly 882 frames at 44100 Hz.
#pragma once

#include <cstdint>
#include <vector>

#include "writers/xm_writer.h"

constexpr uint64_t kTestRowFrames = 882;

// A module whose order table is `orders`, pattern i having patternRows[i] rows.
inline std::vector<uint8_t> TestTune(const std::vector<int>& patternRows, const std::vector<uint8_t>& orders) {
  XmModule module;
  module.name = "test tune";
  module.channels = 1;
  module.speed = 1;
  module.bpm = 125;
  module.orders = orders;
  for (int rows : patternRows) {
    XmPattern pattern;
    pattern.rows = rows;
    pattern.cells.resize(rows);
    for (int row = 0; row < rows; ++row) pattern.cells[row] = {static_cast<uint8_t>(49 + row % 12), 1, 0, 0, 0};
    module.patterns.push_back(pattern);
  }
  XmInstrument square;
  square.name = "square";
  for (int i = 0; i < 64; ++i) square.sample.pcm.push_back(i < 32 ? 100 : -100);
  square.sample.loop = XmLoop::kForward;
  square.sample.loopLength = 64;
  module.instruments.push_back(square);
  return EncodeXm(module);
}

// Three orders over two patterns: 4 rows, then 6 rows, then the 4 again (14 rows).
inline std::vector<uint8_t> ThreeOrderTune() { return TestTune({4, 6}, {0, 1, 0}); }

// Order in the low, row in the high 16 bits, as the audio layer reports them.
constexpr uint32_t Packed(int order, int row) {
  return static_cast<uint32_t>(order) | static_cast<uint32_t>(row) << 16;
}
