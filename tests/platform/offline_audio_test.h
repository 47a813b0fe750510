// The audio layer on its offline output for one test, where the music's position
// advances exactly with the frames rendered instead of with a device's clock;
// the device output is chosen again afterwards for the tests that follow.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/audio.h"

// For fixtures that need another base: call from SetUp and TearDown.
inline void StartOfflineAudio() {
  namespace audio = platform::audio;
  audio::SelectOutput(audio::Output::kOffline);
  ASSERT_TRUE(audio::Init(-1, audio::kSampleRate, 16));
  audio::Start();
}

inline void StopOfflineAudio() {
  namespace audio = platform::audio;
  audio::Free();
  audio::SelectOutput(audio::Output::kDevice);
}

class OfflineAudioTest : public ::testing::Test {
 protected:
  void SetUp() override { StartOfflineAudio(); }
  void TearDown() override { StopOfflineAudio(); }

  // Loads `module` and plays it; the handle is 0 when the module is refused.
  static uint32_t Play(const std::vector<uint8_t>& module) {
    const uint32_t music = platform::audio::MusicLoad(module.data(), module.size());
    platform::audio::MusicPlay(music);
    return music;
  }
};
