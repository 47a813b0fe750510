// The heard-position queue and the device playhead estimate.
#include "platform/audio_positions.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

namespace {

// Entries more than this far behind the newest are never asked for: no output
// holds a second of sound.
constexpr uint64_t kForgetAfterFrames = 1u << 16;

}  // namespace

void PositionQueue::Note(uint64_t frame, Position position) {
  entries_.push_back({frame, position});
  // Keep the newest entry at or before the forgetting horizon; it answers for
  // every frame after it until the next one.
  while (entries_.size() > 1 && entries_.back().frame - entries_[1].frame > kForgetAfterFrames) {
    entries_.pop_front();
  }
}

PositionQueue::Position PositionQueue::At(uint64_t frame) {
  if (entries_.empty()) return {};
  while (entries_.size() > 1 && entries_[1].frame <= frame) entries_.pop_front();
  return entries_.front().position;
}

void DevicePlayhead::Filled(uint64_t clockEnd, uint64_t heldFrames, double seconds) {
  clockEnd_ = clockEnd;
  held_ = heldFrames;
  filledAt_ = seconds;
}

uint64_t DevicePlayhead::Heard(double seconds) const {
  const double elapsed = std::max(0.0, seconds - filledAt_);
  const auto played = static_cast<uint64_t>(std::floor(elapsed * rate_));
  const uint64_t stillHeld = held_ > played ? held_ - played : 0;
  return clockEnd_ > stillHeld ? clockEnd_ - stillHeld : 0;
}

}  // namespace platform::audio
