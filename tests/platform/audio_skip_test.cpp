// Skipping ahead in a music without playing it: the song goes on from the
// skipped-to place with the next frame the output plays, the output's own clock
// does not move, the position is known at once, a skip past the end ends the
// music, and a paused music can be skipped and stays paused.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_test_tune.h"
#include "platform/offline_audio_test.h"

namespace audio = platform::audio;

namespace {

class AudioSkipTest : public OfflineAudioTest {
 protected:
  std::vector<int16_t> Render(size_t frames) {
    std::vector<int16_t> samples(frames * audio::kChannels);
    audio::RenderOffline(samples.data(), frames);
    return samples;
  }
};

// Skipping is rendering and dropping: what follows is what follows the same
// frames rendered (libopenmpt's last bit can depend on where its reads split).
TEST_F(AudioSkipTest, GoesOnFromWhereTheSkipEnded) {
  const std::vector<uint8_t> tune = ThreeOrderTune();
  const uint32_t played = Play(tune);
  Render(5 * kTestRowFrames);
  const std::vector<int16_t> following = Render(9 * kTestRowFrames);
  audio::MusicFree(played);

  const uint32_t skipped = Play(tune);
  uint32_t position = 0;
  EXPECT_EQ(audio::ChannelSkip(skipped, 5 * kTestRowFrames, &position), 5 * kTestRowFrames);
  EXPECT_EQ(position, Packed(1, 0));
  EXPECT_EQ(audio::ChannelGetPosition(skipped), Packed(1, 0)) << "heard at once: nothing is held";
  EXPECT_EQ(Render(9 * kTestRowFrames), following);
}

TEST_F(AudioSkipTest, PositionIsThatOfRenderingAsFar) {
  const std::vector<uint8_t> tune = ThreeOrderTune();
  for (uint64_t frames : {uint64_t{0}, uint64_t{100}, kTestRowFrames, 4 * kTestRowFrames + 1, 10 * kTestRowFrames - 1}) {
    const uint32_t rendered = Play(tune);
    Render(frames);
    const uint32_t expected = audio::ChannelGetPosition(rendered);
    audio::MusicFree(rendered);
    const uint32_t skipped = Play(tune);
    uint32_t position = 0;
    audio::ChannelSkip(skipped, frames, &position);
    EXPECT_EQ(position, expected) << frames << " frames";
    audio::MusicFree(skipped);
  }
}

TEST_F(AudioSkipTest, PastTheEndEndsTheMusic) {
  const uint32_t music = Play(TestTune({2}, {0}));
  uint32_t position = 0;
  EXPECT_EQ(audio::ChannelSkip(music, 10 * kTestRowFrames, &position), 2 * kTestRowFrames);
  EXPECT_EQ(position, Packed(0, 1)) << "the last row played";
  EXPECT_EQ(audio::ChannelIsActive(music), 0);
  EXPECT_EQ(audio::ChannelSkip(music, 100, &position), 0u);
  const std::vector<int16_t> after = Render(100);
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int16_t s) { return s == 0; }));
}

TEST_F(AudioSkipTest, APausedMusicSkipsAndStaysPaused) {
  const uint32_t music = Play(ThreeOrderTune());
  audio::ChannelPause(music);
  uint32_t position = 0;
  EXPECT_EQ(audio::ChannelSkip(music, 6 * kTestRowFrames, &position), 6 * kTestRowFrames);
  EXPECT_EQ(position, Packed(1, 1));
  const std::vector<int16_t> paused = Render(kTestRowFrames);
  EXPECT_TRUE(std::all_of(paused.begin(), paused.end(), [](int16_t s) { return s == 0; }));
  audio::ChannelResume(music);
  Render(kTestRowFrames);
  EXPECT_EQ(audio::ChannelGetPosition(music), Packed(1, 2));
}

TEST_F(AudioSkipTest, NothingToSkipWithoutAPlayingMusic) {
  const std::vector<uint8_t> tune = ThreeOrderTune();
  const uint32_t loaded = audio::MusicLoad(tune.data(), tune.size());
  uint32_t position = 123;
  EXPECT_EQ(audio::ChannelSkip(loaded, 500, &position), 0u) << "loaded, never played";
  position = 123;
  EXPECT_EQ(audio::ChannelSkip(98765, 500, &position), 0u) << "no such music";
  EXPECT_EQ(position, 0u);
}

}  // namespace
