// The outputs that play in real time: the silent output (no device, the music
// rendered and dropped at the pace of the clock) and the sound device through
// SDL (its dummy driver here), what a missing device reports, and a device lost
// while it plays.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_device.h"
#include "platform/audio_test_tune.h"
#include "platform/messages.h"
#include "platform/sdl_window.h"
#include "support/scoped_environment.h"

namespace audio = platform::audio;

namespace {

// The audio layer on one of its real-time outputs, freed after each test.
class AudioOutputTest : public ::testing::Test {
 protected:
  void TearDown() override {
    audio::Free();
    audio::SelectOutput(audio::Output::kDevice);
  }

  // Starts `module` playing on `output`.
  uint32_t StartTuneOn(audio::Output output, const std::vector<uint8_t>& module) {
    audio::SelectOutput(output);
    EXPECT_TRUE(audio::Init(-1, audio::kSampleRate, 16)) << audio::ErrorGetCode();
    audio::Start();
    const uint32_t music = audio::MusicLoad(module.data(), module.size());
    audio::MusicPlay(music);
    return music;
  }

  ScopedEnvironment driver_{"SDL_AUDIODRIVER", "dummy"};
};

class AudioRealTimeTest : public AudioOutputTest, public ::testing::WithParamInterface<audio::Output> {
 protected:
  // Starts `module` playing on the output under test.
  uint32_t StartTune(const std::vector<uint8_t>& module) { return StartTuneOn(GetParam(), module); }
};

// 256 rows of 20 ms: long enough to outlast a sleep on a busy machine.
std::vector<uint8_t> LongTune() { return TestTune({64}, {0, 0, 0, 0}); }

TEST_P(AudioRealTimeTest, PositionAdvancesWithTime) {
  const uint32_t music = StartTune(LongTune());
  // Rows last 20 ms; a starved machine may take longer, so wait for progress
  // rather than for a number of rows in a set time.
  uint32_t position = 0;
  for (int wait = 0; wait < 150 && position < Packed(0, 3); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    position = audio::ChannelGetPosition(music);
  }
  EXPECT_GE(position, Packed(0, 3)) << std::hex << position;
  EXPECT_EQ(audio::ChannelIsActive(music), 1);
}

TEST_P(AudioRealTimeTest, PausedMusicStaysWhereItWas) {
  const uint32_t music = StartTune(LongTune());
  audio::ChannelPause(music);
  // At most two device blocks (2048 frames, under 3 rows) can be rendered before
  // the pause; unpaused, 300 ms would be 15 rows.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LE(audio::ChannelGetPosition(music), Packed(0, 2));
  EXPECT_EQ(audio::ChannelIsActive(music), 1);
}

TEST_P(AudioRealTimeTest, SongEndsByItself) {
  const uint32_t music = StartTune(ThreeOrderTune());
  // The tune lasts 14 rows of 20 ms.
  for (int wait = 0; wait < 100 && audio::ChannelIsActive(music); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(audio::ChannelIsActive(music), 0);
  EXPECT_EQ(audio::ChannelGetPosition(music), Packed(2, 3));
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioRealTimeTest,
                         ::testing::Values(audio::Output::kSilent, audio::Output::kDevice),
                         [](const auto& info) { return info.param == audio::Output::kSilent ? "Silent" : "Device"; });

TEST(AudioSilentOutputTest, NothingPlaysBeforeStart) {
  audio::SelectOutput(audio::Output::kSilent);
  ASSERT_TRUE(audio::Init(-1, audio::kSampleRate, 16));
  const auto module = ThreeOrderTune();
  const uint32_t music = audio::MusicLoad(module.data(), module.size());
  audio::MusicPlay(music);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(audio::ChannelGetPosition(music), Packed(0, 0));
  audio::Free();
  audio::SelectOutput(audio::Output::kDevice);
}

// An unplugged headset: the device stops taking sound and SDL says it is gone.
void LoseTheDevice() {
  const uint32_t device = platform::audio::OpenDeviceId();
  SDL_PauseAudioDevice(device, 1);
  SDL_Event event{};
  event.type = SDL_AUDIODEVICEREMOVED;
  event.adevice.which = device;
  event.adevice.iscapture = 0;
  SDL_PushEvent(&event);
  platform::Message message;
  while (platform::PeekMessage(&message, true)) {
  }
}

using AudioDeviceLostTest = AudioOutputTest;

TEST_F(AudioDeviceLostTest, TheSongGoesOnSilentlyToItsEndAndItIsSaidOnce) {
  const uint32_t music = StartTuneOn(audio::Output::kDevice, ThreeOrderTune());
  testing::internal::CaptureStderr();
  LoseTheDevice();
  LoseTheDevice();  // SDL may say so more than once
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Vantaris: the sound device was lost; the show goes on without sound\n");
  // The tune lasts 14 rows of 20 ms; without a device nothing would move on.
  for (int wait = 0; wait < 100 && audio::ChannelIsActive(music); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(audio::ChannelIsActive(music), 0);
  EXPECT_EQ(audio::ChannelGetPosition(music), Packed(2, 3));
}

TEST_F(AudioDeviceLostTest, AnotherDeviceGoingIsNoConcernOfOurs) {
  StartTuneOn(audio::Output::kDevice, LongTune());
  testing::internal::CaptureStderr();
  audio::NoticeDeviceRemoved(platform::audio::OpenDeviceId() + 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_NE(platform::audio::OpenDeviceId(), 0u) << "our device stays open";
}

TEST(AudioDeviceTest, MissingDeviceReportsNoDevice) {
  ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
  audio::SelectOutput(audio::Output::kDevice);
  EXPECT_FALSE(audio::Init(-1, audio::kSampleRate, 16));
  EXPECT_EQ(audio::ErrorGetCode(), audio::kErrorNoDevice);
  audio::Free();
  audio::Start();
  EXPECT_EQ(audio::ErrorGetCode(), audio::kErrorNotInitialized);
}

}  // namespace
