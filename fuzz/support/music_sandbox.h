// What the music fuzz targets share: the audio layer on its offline output in a
// scratch folder of their own (started once per process), and loading the bytes
// as "filter.pfarc" the way the show does, with a little of the music played.
// A container that loads must be one the pfarc tool can unpack too.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/music_player.h"
#include "io/xf.h"
#include "platform/audio.h"
#include "support/scratch_folder.h"
#include "writers/pfarc_writer.h"
#include "writers/whole_file.h"

inline void StartOfflineAudioOnce() {
  static const ScratchFolder folder("music", ScratchFolder::kAsCurrentFolder);
  static const bool started = [] {
    XF_SetSearchPath("");
    platform::audio::SelectOutput(platform::audio::Output::kOffline);
    return platform::audio::Init(-1, platform::audio::kSampleRate, 16);
  }();
  if (!started) std::abort();
}

inline void LoadAndPlayContainer(const std::vector<uint8_t>& container) {
  StartOfflineAudioOnce();
  std::string error;
  if (!WriteWholeFile("filter.pfarc", container, &error)) std::abort();
  MusicPlayer player;
  if (player.Load("filter.pfarc") == 0) {
    std::vector<uint8_t> module;
    if (!DecodePfarc(container, &module, &error)) std::abort();
    player.Command(MusicPlayer::kPlay);
    int16_t samples[4096 * platform::audio::kChannels];
    platform::audio::RenderOffline(samples, 4096);
  }
  XF_Shutdown();
}
