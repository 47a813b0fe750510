// What the listener hears now, as opposed to what was last rendered.
//
// Music is rendered ahead of the ear: blocks go into the output's buffer and are
// heard later. Every output counts the frames it has been handed on one clock
// (the output clock, in stereo frames since the output started); the music notes
// on that clock where each rendered block left the song (order and row), and a
// question about "now" is answered for the frame being heard now: the frames
// handed over minus those the output still holds.
#pragma once

#include <cstdint>
#include <deque>

namespace platform::audio {

// The song's position at output frames, noted as blocks are rendered.
class PositionQueue {
 public:
  struct Position {
    int order = 0;
    int row = 0;
    bool operator==(const Position&) const = default;
  };

  // Notes that output frame `frame` plays `position`; frames arrive in order.
  void Note(uint64_t frame, Position position);
  // The position noted last at or before `frame` (the first one before that;
  // order 0, row 0 when nothing was noted). Forgets what can no longer be asked.
  Position At(uint64_t frame);
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    uint64_t frame;
    Position position;
  };
  std::deque<Entry> entries_;
};

// The frame a device is playing now. The device is handed blocks in a callback;
// when a block is handed over, the device says how many frames it still holds in
// front of the block's end (the block itself and what it queues behind), and
// plays them at `rate` frames a second until the next callback.
class DevicePlayhead {
 public:
  explicit DevicePlayhead(int rate) : rate_(rate) {}

  // A block ending at output frame `clockEnd` was handed over at `seconds`, with
  // `heldFrames` frames then still ahead of the speaker.
  void Filled(uint64_t clockEnd, uint64_t heldFrames, double seconds);
  // The output frame heard at `seconds` (never ahead of what was handed over).
  uint64_t Heard(double seconds) const;

 private:
  int rate_;
  uint64_t held_ = 0;
  uint64_t clockEnd_ = 0;
  double filledAt_ = 0.0;
};

}  // namespace platform::audio
