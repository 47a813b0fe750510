// The audio layer rendering offline, where the position advances exactly with
// the frames rendered: orders and rows in order, the song's exact end, pause and
// resume, restart, refused modules, and calls after shut-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_test_tune.h"
#include "platform/offline_audio_test.h"

namespace audio = platform::audio;

namespace {

// Checks the audio layer rendering offline through RenderOffline, where the music position moves
// exactly with the frames rendered and not with a clock. Each test loads a small test tune,
// renders blocks into samples_, and then reads back the packed order-and-row position, the active
// flag and whether the last block was silent. RenderOffline returns how many of the requested
// frames had some music active, so loops stop when it returns 0. Besides play, pause, resume,
// restart and stop, the tests cover refused modules, unknown handles, calls after Free, and the
// error codes these leave.
class AudioOfflineTest : public OfflineAudioTest {
 protected:
  // A handle of 0 means the module was refused; EXPECT_NE records the failure, but the test goes
  // on with that handle.
  uint32_t LoadAndPlay(const std::vector<uint8_t>& module) {
    const uint32_t music = Play(module);
    EXPECT_NE(music, 0u);
    return music;
  }

  // Renders `frames` frames; returns how many some music was active in.
  size_t Render(size_t frames) {
    // The buffer holds interleaved samples, kChannels per frame, and is zeroed before each render.
    samples_.assign(frames * audio::kChannels, 0);
    return audio::RenderOffline(samples_.data(), frames);
  }

  bool LastRenderWasSilent() const {
    return std::all_of(samples_.begin(), samples_.end(), [](int16_t s) { return s == 0; });
  }

  std::vector<int16_t> samples_;
};

// One observed change: the new packed position and the frame count at which it was first seen.
struct Change {
  uint32_t position;
  uint64_t frame;
};

TEST_F(AudioOfflineTest, ReportsEveryOrderAndRowInTurnOnTime) {
  const uint32_t music = LoadAndPlay(ThreeOrderTune());
  // The position before any rendering is the first entry, at frame 0.
  std::vector<Change> changes{{audio::ChannelGetPosition(music), 0}};
  uint64_t frame = 0;
  // Rendering 64 frames at a time means a change is seen at most 64 frames late; the loop ends at
  // the first block with no active music.
  while (Render(64) > 0) {
    frame += 64;
    const uint32_t position = audio::ChannelGetPosition(music);
    if (position != changes.back().position) changes.push_back({position, frame});
  }
  // The three orders have 4, 6 and 4 rows, 14 rows in all, and each one is reported once and in
  // order.
  const std::vector<uint32_t> expected = {Packed(0, 0), Packed(0, 1), Packed(0, 2), Packed(0, 3), Packed(1, 0),
                                          Packed(1, 1), Packed(1, 2), Packed(1, 3), Packed(1, 4), Packed(1, 5),
                                          Packed(2, 0), Packed(2, 1), Packed(2, 2), Packed(2, 3)};
  ASSERT_EQ(changes.size(), expected.size());
  // Every row has the same length, so row i starts at frame i * kTestRowFrames; for example
  // Packed(1, 0) is change 4, due from 4 * kTestRowFrames.
  for (size_t i = 0; i < changes.size(); ++i) {
    EXPECT_EQ(changes[i].position, expected[i]) << i;
    // Seen no earlier than the row starts and within 10 ms (441 frames) of it.
    EXPECT_GE(changes[i].frame, i * kTestRowFrames) << i;
    EXPECT_LE(changes[i].frame, i * kTestRowFrames + 441) << i;
  }
}

TEST_F(AudioOfflineTest, AskingAheadChangesNothingOffline) {
  // A capture's pictures are drawn exactly at their sound, whatever the engine
  // thinks a picture takes to be seen.
  const uint32_t music = LoadAndPlay(ThreeOrderTune());
  Render(kTestRowFrames * 4 + kTestRowFrames / 2);  // halfway through order 1, row 0
  // Offline, asking half a second ahead returns the current position unchanged.
  EXPECT_EQ(audio::ChannelGetPositionAhead(music, 0.5), Packed(1, 0));
  EXPECT_EQ(audio::ChannelGetPosition(music), Packed(1, 0));
}

TEST_F(AudioOfflineTest, EndsExactlyWhereTheSongEnds) {
  const uint32_t music = LoadAndPlay(ThreeOrderTune());
  // 4 + 6 + 4 rows make 14. The active frames summed over all renders must equal exactly that, not
  // a whole block more.
  const uint64_t songFrames = 14 * kTestRowFrames;
  uint64_t active = 0;
  while (size_t frames = Render(1000)) active += frames;
  EXPECT_EQ(active, songFrames);
  EXPECT_EQ(audio::ChannelIsActive(music), 0);
  EXPECT_EQ(audio::ChannelGetPosition(music), Packed(2, 3)) << "the last row heard stays";
  EXPECT_EQ(Render(100), 0u);
  EXPECT_TRUE(LastRenderWasSilent());
}

TEST_F(AudioOfflineTest, ActiveUntilTheLastFrameIsHeard) {
  const uint32_t music = LoadAndPlay(TestTune({2}, {0}));
  // The song lasts 2 * kTestRowFrames frames. One frame short of that it is still active, and the
  // next render of 10 finds just 1 frame left.
  EXPECT_EQ(Render(2 * kTestRowFrames - 1), 2 * kTestRowFrames - 1);
  EXPECT_EQ(audio::ChannelIsActive(music), 1);
  EXPECT_EQ(Render(10), 1u);
  EXPECT_EQ(audio::ChannelIsActive(music), 0);
}

TEST_F(AudioOfflineTest, PauseHoldsThePositionAndResumeGoesOn) {
  const uint32_t music = LoadAndPlay(ThreeOrderTune());
  // Five rows plus 100 frames puts playback 100 frames into row 5, which is order 1, row 1.
  Render(5 * kTestRowFrames + 100);
  EXPECT_EQ(audio::ChannelGetPosition(music), Packed(1, 1));
  audio::ChannelPause(music);
  // Paused music counts toward the active frames but writes only silence, and its position does
  // not move.
  EXPECT_EQ(Render(10 * kTestRowFrames), 10 * kTestRowFrames) << "a paused music is still active";
  EXPECT_TRUE(LastRenderWasSilent());
  EXPECT_EQ(audio::ChannelGetPosition(music), Packed(1, 1));
  EXPECT_EQ(audio::ChannelIsActive(music), 1);
  audio::ChannelResume(music);
  // One more row after resuming moves from row 5 to row 6, which is order 1, row 2.
  Render(kTestRowFrames);
  EXPECT_EQ(audio::ChannelGetPosition(music), Packed(1, 2));
  EXPECT_FALSE(LastRenderWasSilent());
}

TEST_F(AudioOfflineTest, PlayStartsFromTheBeginningAgain) {
  const uint32_t music = LoadAndPlay(ThreeOrderTune());
  Render(7 * kTestRowFrames + 100);
  EXPECT_EQ(audio::ChannelGetPosition(music), Packed(1, 3));
  // MusicPlay on music already playing goes back to order 0, row 0.
  audio::MusicPlay(music);
  Render(kTestRowFrames / 2);
  EXPECT_EQ(audio::ChannelGetPosition(music), Packed(0, 0));
  // Counting the half row already rendered, the restarted song again lasts exactly 14 rows.
  uint64_t active = kTestRowFrames / 2;
  while (size_t frames = Render(1000)) active += frames;
  EXPECT_EQ(active, 14 * kTestRowFrames);
}

TEST_F(AudioOfflineTest, PlayAfterTheEndPlaysAgain) {
  const uint32_t music = LoadAndPlay(TestTune({2}, {0}));
  while (Render(1000) > 0) {
  }
  audio::MusicPlay(music);
  EXPECT_EQ(audio::ChannelIsActive(music), 1);
  // Asked for three rows, the replay gives the song's two rows again and then stops.
  EXPECT_EQ(Render(3 * kTestRowFrames), 2 * kTestRowFrames);
}

TEST_F(AudioOfflineTest, StopEndsActivityAndSilences) {
  const uint32_t music = LoadAndPlay(ThreeOrderTune());
  Render(kTestRowFrames + 100);
  audio::ChannelStop(music);
  EXPECT_EQ(audio::ChannelIsActive(music), 0);
  EXPECT_EQ(Render(500), 0u);
  EXPECT_TRUE(LastRenderWasSilent());
  // After the stop, the position read back is still order 0, row 1, where playback was when it was
  // stopped.
  EXPECT_EQ(audio::ChannelGetPosition(music), Packed(0, 1));
}

TEST_F(AudioOfflineTest, KeepsItsOwnCopyOfTheModule) {
  std::vector<uint8_t> module = ThreeOrderTune();
  const uint32_t music = audio::MusicLoad(module.data(), module.size());
  // Overwriting and releasing the caller's buffer does not disturb playback: a full row plus 200
  // frames play, and the position reaches order 0, row 1.
  std::fill(module.begin(), module.end(), 0xEE);
  module.clear();
  module.shrink_to_fit();
  audio::MusicPlay(music);
  EXPECT_EQ(Render(kTestRowFrames + 200), kTestRowFrames + 200);
  EXPECT_EQ(audio::ChannelGetPosition(music), Packed(0, 1));
}

TEST_F(AudioOfflineTest, RefusedModuleGivesPositiveCode) {
  const std::vector<uint8_t> garbage(300, 0x5A);
  // Bytes that are no module give kErrorFormat; a null, empty module gives some positive code,
  // whichever one it is.
  EXPECT_EQ(audio::MusicLoad(garbage.data(), garbage.size()), 0u);
  EXPECT_EQ(audio::ErrorGetCode(), audio::kErrorFormat);
  EXPECT_EQ(audio::MusicLoad(nullptr, 0), 0u);
  EXPECT_GT(audio::ErrorGetCode(), 0);
}

TEST_F(AudioOfflineTest, UnknownHandlesAreHarmless) {
  // For 0 and a handle never issued, the calls do nothing, the queries give 0, and the last query
  // leaves kErrorHandle.
  for (uint32_t handle : {0u, 12345u}) {
    audio::MusicPlay(handle);
    audio::ChannelPause(handle);
    audio::ChannelResume(handle);
    audio::ChannelStop(handle);
    audio::MusicFree(handle);
    EXPECT_EQ(audio::ChannelIsActive(handle), 0);
    EXPECT_EQ(audio::ChannelGetPosition(handle), 0u);
    EXPECT_EQ(audio::ErrorGetCode(), audio::kErrorHandle);
  }
}

TEST_F(AudioOfflineTest, FreedMusicIsGone) {
  const uint32_t music = LoadAndPlay(ThreeOrderTune());
  audio::MusicFree(music);
  EXPECT_EQ(audio::ChannelIsActive(music), 0);
  EXPECT_EQ(Render(100), 0u);
}

TEST_F(AudioOfflineTest, InitTwiceIsRefused) {
  // The layer is already initialised when the test body runs, so this second Init fails.
  EXPECT_FALSE(audio::Init(-1, audio::kSampleRate, 16));
  EXPECT_EQ(audio::ErrorGetCode(), audio::kErrorAlreadyInitialized);
}

TEST_F(AudioOfflineTest, EveryCallAfterFreeIsHarmless) {
  const uint32_t music = LoadAndPlay(ThreeOrderTune());
  // After Free, every call on the old handle does nothing and the queries return 0, and a new
  // MusicLoad is refused with kErrorNotInitialized.
  audio::Free();
  audio::ChannelStop(music);
  audio::MusicFree(music);
  audio::MusicPlay(music);
  audio::Start();
  EXPECT_EQ(audio::ChannelIsActive(music), 0);
  EXPECT_EQ(audio::ChannelGetPosition(music), 0u);
  EXPECT_EQ(Render(100), 0u);
  const std::vector<uint8_t> module = ThreeOrderTune();
  EXPECT_EQ(audio::MusicLoad(module.data(), module.size()), 0u);
  EXPECT_EQ(audio::ErrorGetCode(), audio::kErrorNotInitialized);
  audio::Free();
}

TEST(AudioOutputTest, OfflineRenderingIsRefusedOnOtherOutputs) {
  // This test has no offline fixture, so it picks the silent output itself and puts back the
  // device output at the end for the tests that follow.
  audio::SelectOutput(audio::Output::kSilent);
  ASSERT_TRUE(audio::Init(-1, audio::kSampleRate, 16));
  int16_t samples[64];
  // On an output other than offline, RenderOffline renders nothing and returns 0.
  EXPECT_EQ(audio::RenderOffline(samples, 32), 0u);
  audio::Free();
  audio::SelectOutput(audio::Output::kDevice);
}

}  // namespace
