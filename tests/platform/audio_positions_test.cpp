// The heard position: the queue of positions noted on the output clock, the
// device playhead estimate, and both together behind a fake device that holds a
// known number of frames.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio.h"
#include "platform/audio_music.h"
#include "platform/audio_positions.h"
#include "platform/audio_test_tune.h"

namespace audio = platform::audio;

namespace {

using Position = audio::PositionQueue::Position;

TEST(PositionQueueTest, AnswersWithTheLastPositionNotedAtOrBeforeTheFrame) {
  audio::PositionQueue queue;
  EXPECT_EQ(queue.At(100), (Position{0, 0}));
  queue.Note(10, {0, 0});
  queue.Note(20, {0, 1});
  queue.Note(30, {1, 0});
  EXPECT_EQ(queue.At(5), (Position{0, 0}));
  EXPECT_EQ(queue.At(19), (Position{0, 0}));
  EXPECT_EQ(queue.At(20), (Position{0, 1}));
  EXPECT_EQ(queue.At(29), (Position{0, 1}));
  EXPECT_EQ(queue.At(1000), (Position{1, 0}));
}

TEST(PositionQueueTest, ForgetsOnlyWhatCanNoLongerBeAsked) {
  audio::PositionQueue queue;
  for (uint64_t frame = 0; frame < 1'000'000; frame += 128) {
    queue.Note(frame, {0, static_cast<int>(frame / 128)});
  }
  // A second behind the newest entry is still answered exactly.
  EXPECT_EQ(queue.At(1'000'000 - 44'160).row, (1'000'000 - 44'160) / 128);
}

TEST(DevicePlayheadTest, PlaysTheHeldFramesAtTheRateAndNeverRunsAhead) {
  audio::DevicePlayhead playhead(44100);
  playhead.Filled(10'000, 2048, 1.0);
  EXPECT_EQ(playhead.Heard(1.0), 10'000u - 2048);
  EXPECT_EQ(playhead.Heard(1.0 + 1024.0 / 44100), 10'000u - 1024);
  EXPECT_EQ(playhead.Heard(5.0), 10'000u);
  EXPECT_EQ(playhead.Heard(0.5), 10'000u - 2048) << "a clock read before the fill";
}

TEST(DevicePlayheadTest, EachFillSaysHowMuchIsAheadOfTheSpeaker) {
  // A sound server whose buffer grew from 2048 to 6615 frames (150 ms) between two blocks.
  audio::DevicePlayhead playhead(44100);
  playhead.Filled(10'000, 2048, 1.0);
  playhead.Filled(11'024, 6615, 1.02);
  EXPECT_EQ(playhead.Heard(1.02), 11'024u - 6615);
  EXPECT_EQ(playhead.Heard(1.12), 11'024u - 6615 + 4410);
}

TEST(DevicePlayheadTest, NothingHandedOverMeansNothingHeard) {
  audio::DevicePlayhead playhead(44100);
  playhead.Filled(1000, 2048, 0.0);
  EXPECT_EQ(playhead.Heard(0.0), 0u);
}

// A device that takes blocks of 1024 frames, exactly in time, and holds two of
// them: what is heard at time t is frame t * rate.
class FakeDevice {
 public:
  static constexpr uint64_t kBlock = 1024;
  static constexpr uint64_t kHeld = 2 * kBlock;

  explicit FakeDevice(audio::ModuleMusic& music) : music_(music), playhead_(audio::kSampleRate) {}

  // Runs the callbacks due by `seconds` (a block is asked for when the device
  // has kHeld - kBlock frames left in front of the clock).
  void RunUntil(double seconds) {
    while (CallbackTime() <= seconds) {
      std::vector<int32_t> mix(kBlock * audio::kChannels, 0);
      music_.MixInto(mix.data(), kBlock, clock_);
      clock_ += kBlock;
      playhead_.Filled(clock_, kHeld, CallbackTime());
      ++callbacks_;
    }
  }

  uint64_t Heard(double seconds) const { return playhead_.Heard(seconds); }

 private:
  // The n-th callback comes when the device has played clock - kHeld + kBlock frames.
  double CallbackTime() const {
    const double played = static_cast<double>(callbacks_ * kBlock) - static_cast<double>(kHeld - kBlock);
    return std::max(0.0, played) / audio::kSampleRate;
  }

  audio::ModuleMusic& music_;
  audio::DevicePlayhead playhead_;
  uint64_t clock_ = 0;
  uint64_t callbacks_ = 0;
};

// The row heard at `frame` of the three-order tune, packed.
uint32_t TrueRow(int64_t frame) {
  if (frame < 0) return Packed(0, 0);
  const int rowIndex = static_cast<int>(frame / static_cast<int64_t>(kTestRowFrames));
  const int orderStarts[] = {0, 4, 10, 14};
  int order = 0;
  while (order < 2 && rowIndex >= orderStarts[order + 1]) ++order;
  return Packed(order, std::min(rowIndex, 13) - orderStarts[order]);
}

TEST(HeardPositionTest, FakeDeviceReportsWhatIsHeardWithin10Milliseconds) {
  const std::vector<uint8_t> module = ThreeOrderTune();
  int error = 0;
  auto music = audio::ModuleMusic::Load(module.data(), module.size(), audio::kSampleRate, &error);
  ASSERT_TRUE(music);
  music->Play(0);
  FakeDevice device(*music);
  const int64_t tolerance = audio::kSampleRate / 100;
  for (double t = 0.0; t < 13 * kTestRowFrames / 44100.0; t += 0.0037) {
    device.RunUntil(t);
    const auto heardNow = static_cast<int64_t>(t * audio::kSampleRate);
    const uint32_t reported = music->PackedPosition(device.Heard(t));
    // Never ahead of the ear, and at most 10 ms behind it.
    const bool withinTolerance = reported == TrueRow(heardNow) || reported == TrueRow(heardNow - tolerance);
    EXPECT_TRUE(withinTolerance) << "t=" << t << " reported " << std::hex << reported << " heard "
                                 << TrueRow(heardNow);
    EXPECT_TRUE(music->Active(device.Heard(t)));
  }
}

}  // namespace
