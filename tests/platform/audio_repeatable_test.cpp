// The same song renders to the same samples every time it is loaded: no noise
// seeded anew per module (dither) goes into the output, so that an offline
// capture can be repeated byte for byte.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio.h"
#include "platform/audio_test_tune.h"
#include "platform/offline_audio_test.h"

namespace audio = platform::audio;

namespace {

class AudioRepeatable : public OfflineAudioTest {
 protected:
  static std::vector<int16_t> RenderWholeTune(const std::vector<uint8_t>& tune) {
    const uint32_t music = Play(tune);
    std::vector<int16_t> samples(14 * kTestRowFrames * audio::kChannels);
    audio::RenderOffline(samples.data(), 14 * kTestRowFrames);
    audio::MusicFree(music);
    return samples;
  }
};

TEST_F(AudioRepeatable, TwoLoadsOfASongGiveTheSameSamples) {
  const std::vector<uint8_t> tune = ThreeOrderTune();
  const std::vector<int16_t> first = RenderWholeTune(tune);
  EXPECT_EQ(RenderWholeTune(tune), first);
}

}  // namespace
