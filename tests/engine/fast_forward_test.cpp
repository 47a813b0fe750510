// Starting part-way: the picture grid of a frame rate, the skip to an order
// (the pictures before it see the positions rendering would have given them,
// and the music goes on from the first picture in the order), the end of the
// song on the way, and the stage tree updated for every skipped picture but
// never drawn.
#include "engine/fast_forward.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "base/stage.h"
#include "platform/audio.h"
#include "platform/audio_test_tune.h"
#include "platform/offline_audio_test.h"

namespace audio = platform::audio;

namespace {

struct GridCase {
  FrameRate rate;
  int64_t index;
  uint64_t frames;  // at 44100 Hz up to the picture
  double seconds;
};

TEST(FrameRate, LaysWholeAudioFramesOnThePictureGrid) {
  for (const GridCase& grid : {GridCase{{60, 1}, 0, 0, 0.0}, GridCase{{60, 1}, 1, 735, 1.0 / 60},
                               GridCase{{60, 1}, 9840, 7232400, 164.0}, GridCase{{30000, 1001}, 1, 1471, 1001.0 / 30000},
                               GridCase{{30000, 1001}, 30000, 44144100, 1001.0}}) {
    EXPECT_EQ(grid.rate.AudioFramesAt(grid.index, 44100), grid.frames) << grid.index;
    EXPECT_DOUBLE_EQ(grid.rate.TimeAt(grid.index), grid.seconds) << grid.index;
  }
  // The steps between pictures add up to the whole, so no frame is lost or doubled.
  const FrameRate ntsc{30000, 1001};
  uint64_t sum = 0;
  for (int64_t index = 1; index <= 1000; ++index) sum += ntsc.AudioFramesBefore(index, 44100);
  EXPECT_EQ(sum, ntsc.AudioFramesAt(1000, 44100));
  EXPECT_EQ(ntsc.AudioFramesBefore(0, 44100), 0u);
}

// Remembers what the fast-forward told it; drawing is a failure.
class RecordingStage : public Stage {
 public:
  void Update(float time, int32_t position) override {
    times.push_back(time);
    positions.push_back(position);
  }
  void Render() override { ++renders; }

  std::vector<float> times;
  std::vector<int32_t> positions;
  int renders = 0;
};

class FastForwardTest : public OfflineAudioTest {
 protected:
  // 50 pictures a second: one picture for every row of the test tunes.
  static constexpr FrameRate kRowRate{50, 1};

  // The positions of the pictures on the grid when the music is rendered.
  std::vector<int32_t> RenderedPositions(const std::vector<uint8_t>& tune, const FrameRate& rate) {
    const uint32_t music = Play(tune);
    std::vector<int32_t> positions;
    std::vector<int16_t> samples;
    for (int64_t index = 0;; ++index) {
      const size_t frames = rate.AudioFramesBefore(index, audio::kSampleRate);
      samples.resize(frames * audio::kChannels);
      audio::RenderOffline(samples.data(), frames);
      if (audio::ChannelIsActive(music) == 0) break;
      positions.push_back(MusicPosition(audio::ChannelGetPosition(music)));
    }
    audio::MusicFree(music);
    return positions;
  }
};

TEST_F(FastForwardTest, VisitsEveryPictureBeforeTheOrderAsRenderingWould) {
  const std::vector<uint8_t> tune = ThreeOrderTune();
  for (const FrameRate& rate : {kRowRate, FrameRate{30, 1}, FrameRate{30000, 1001}}) {
    const std::vector<int32_t> rendered = RenderedPositions(tune, rate);
    for (int order : {0, 1, 2}) {
      const uint32_t music = Play(tune);
      std::vector<int32_t> visited;
      const int64_t first = SkipToOrder(music, order, rate, [&](int64_t index, int32_t position) {
        EXPECT_EQ(index, static_cast<int64_t>(visited.size()));
        visited.push_back(position);
      });
      ASSERT_LT(first, static_cast<int64_t>(rendered.size()));
      EXPECT_EQ(rendered[first] >> 16, order) << "the first picture in the order";
      if (first > 0) {
        EXPECT_LT(rendered[first - 1] >> 16, order);
      }
      EXPECT_EQ(visited, std::vector<int32_t>(rendered.begin(), rendered.begin() + first));
      EXPECT_EQ(MusicPosition(audio::ChannelGetPosition(music)), rendered[first]) << "the music goes on from there";
      audio::MusicFree(music);
    }
  }
}

TEST_F(FastForwardTest, StopsWhereTheSongEnds) {
  const uint32_t music = Play(ThreeOrderTune());
  int visits = 0;
  const int64_t first = SkipToOrder(music, 9, kRowRate, [&](int64_t, int32_t) { ++visits; });
  EXPECT_EQ(first, visits);
  // The 14 rows end exactly at picture 14; the end shows when a read comes back
  // short, which is on the way to the picture after it.
  EXPECT_EQ(first, 15);
  EXPECT_EQ(audio::ChannelIsActive(music), 0);
}

TEST_F(FastForwardTest, UpdatesTheStagesOnTheGridWithoutDrawingAndPlaysOn) {
  const uint32_t music = Play(ThreeOrderTune());
  RecordingStage root;
  const int64_t first = FastForward(root, music, 2, kRowRate);
  EXPECT_EQ(first, 11);
  ASSERT_EQ(root.times.size(), 11u);
  for (size_t index = 0; index < root.times.size(); ++index) {
    EXPECT_FLOAT_EQ(root.times[index], static_cast<float>(index) / 50.0f);
  }
  EXPECT_EQ(root.positions.front(), MusicPos(0, 0));
  EXPECT_EQ(root.positions.back() >> 16, 1);
  EXPECT_EQ(root.renders, 0);
  std::vector<int16_t> samples(kTestRowFrames * audio::kChannels);
  EXPECT_EQ(audio::RenderOffline(samples.data(), kTestRowFrames), kTestRowFrames) << "not left paused";
  EXPECT_NE(samples, std::vector<int16_t>(samples.size(), 0));
}

}  // namespace
