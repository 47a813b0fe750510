// Reviewing a playing song: moving it to an order and row (it plays on from
// there, also after it had ended), looping a range of orders (it turns round as
// it leaves the range, or ends inside it, without a silent frame), the loop's
// end, the song's order count, and a cued music that sounds only once resumed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio.h"
#include "platform/audio_test_tune.h"
#include "platform/offline_audio_test.h"

namespace audio = platform::audio;

namespace {

class AudioReviewTest : public OfflineAudioTest {
 protected:
  // Renders `rows` rows' worth of frames a row at a time; returns the position
  // heard after each row and the frames some music was active in.
  struct Heard {
    std::vector<uint32_t> positions;
    size_t activeFrames = 0;
  };
  static Heard RenderRows(uint32_t music, int rows) {
    Heard heard;
    std::vector<int16_t> samples(kTestRowFrames * audio::kChannels);
    for (int row = 0; row < rows; ++row) {
      heard.activeFrames += audio::RenderOffline(samples.data(), kTestRowFrames);
      heard.positions.push_back(audio::ChannelGetPosition(music));
    }
    return heard;
  }
};

TEST_F(AudioReviewTest, SetPositionPlaysOnFromThere) {
  const uint32_t music = Play(ThreeOrderTune());
  RenderRows(music, 2);
  audio::ChannelSetPosition(music, 2, 1);
  EXPECT_EQ(audio::ChannelGetPosition(music), Packed(2, 1)) << "heard from the next frame on";
  const Heard heard = RenderRows(music, 2);
  EXPECT_EQ(heard.positions, (std::vector<uint32_t>{Packed(2, 1), Packed(2, 2)}));
  EXPECT_EQ(audio::MusicOrderCount(music), 3);
}

TEST_F(AudioReviewTest, SetPositionRevivesAnEndedSong) {
  const uint32_t music = Play(ThreeOrderTune());
  RenderRows(music, 16);
  ASSERT_EQ(audio::ChannelIsActive(music), 0);
  audio::ChannelSetPosition(music, 1, 0);
  EXPECT_EQ(audio::ChannelIsActive(music), 1);
  EXPECT_EQ(RenderRows(music, 1).activeFrames, kTestRowFrames);
}

struct LoopCase {
  int first;
  int last;
  std::vector<uint32_t> heard;  // row by row, from the start of the song
};

// The tune has orders 0 (4 rows), 1 (6 rows), 2 (4 rows); after each row's
// frames the position is that row's (the last one rendered).
TEST_F(AudioReviewTest, LoopTurnsRoundWithoutAGap) {
  const std::vector<LoopCase> cases = {
      // Leaving order 1 goes back to its start.
      {1, 1, {Packed(0, 0), Packed(0, 1), Packed(0, 2), Packed(0, 3), Packed(1, 0), Packed(1, 1),
              Packed(1, 2), Packed(1, 3), Packed(1, 4), Packed(1, 5), Packed(1, 0), Packed(1, 1)}},
      // The song ends inside the loop of its last order: it turns round as well.
      {2, 2, {Packed(0, 0), Packed(0, 1), Packed(0, 2), Packed(0, 3), Packed(1, 0), Packed(1, 1),
              Packed(1, 2), Packed(1, 3), Packed(1, 4), Packed(1, 5), Packed(2, 0), Packed(2, 1),
              Packed(2, 2), Packed(2, 3), Packed(2, 0), Packed(2, 1)}},
  };
  for (const LoopCase& loop : cases) {
    const uint32_t music = Play(ThreeOrderTune());
    audio::ChannelSetLoop(music, loop.first, loop.last);
    const Heard heard = RenderRows(music, static_cast<int>(loop.heard.size()));
    EXPECT_EQ(heard.positions, loop.heard) << "loop " << loop.first << " to " << loop.last;
    EXPECT_EQ(heard.activeFrames, loop.heard.size() * kTestRowFrames) << "no silent frame";
    EXPECT_EQ(audio::ChannelIsActive(music), 1);
    audio::MusicFree(music);
  }
}

TEST_F(AudioReviewTest, EndedLoopLetsTheSongEnd) {
  const uint32_t music = Play(ThreeOrderTune());
  audio::ChannelSetLoop(music, 0, 0);
  RenderRows(music, 6);
  audio::ChannelSetLoop(music, -1, -1);
  const Heard heard = RenderRows(music, 16);
  EXPECT_EQ(heard.positions[3], Packed(1, 1)) << "past the former loop";
  EXPECT_EQ(audio::ChannelIsActive(music), 0);
}

TEST_F(AudioReviewTest, CuedMusicIsSilentUntilResumed) {
  const uint32_t music = platform::audio::MusicLoad(ThreeOrderTune().data(), ThreeOrderTune().size());
  audio::MusicCue(music);
  std::vector<int16_t> samples(kTestRowFrames * audio::kChannels);
  audio::RenderOffline(samples.data(), kTestRowFrames);
  EXPECT_EQ(samples, std::vector<int16_t>(samples.size(), 0));
  EXPECT_EQ(audio::ChannelGetPosition(music), Packed(0, 0));
  uint32_t position = 0;
  EXPECT_EQ(audio::ChannelSkip(music, 5 * kTestRowFrames, &position), 5 * kTestRowFrames) << "skipped along";
  EXPECT_EQ(position, Packed(1, 0));
  audio::ChannelResume(music);
  audio::RenderOffline(samples.data(), kTestRowFrames);
  EXPECT_NE(samples, std::vector<int16_t>(samples.size(), 0));
}

}  // namespace
