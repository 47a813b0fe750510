// Fuzzes the music player's container reading: the input is written as
// "filter.pfarc" and loaded through XF into the audio layer's offline output.
// Whatever the bytes, loading must not crash or allocate what the file cannot
// hold; a container that loads must be one the pfarc tool can unpack, and its
// music must play.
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

namespace {

void StartOnce() {
  static const ScratchFolder folder("music", ScratchFolder::kAsCurrentFolder);
  static const bool started = [] {
    XF_SetSearchPath("");
    platform::audio::SelectOutput(platform::audio::Output::kOffline);
    return platform::audio::Init(-1, platform::audio::kSampleRate, 16);
  }();
  if (!started) std::abort();
}

void PlayABit() {
  int16_t samples[4096 * platform::audio::kChannels];
  platform::audio::RenderOffline(samples, 4096);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartOnce();
  const std::vector<uint8_t> bytes(data, data + size);
  std::string error;
  if (!WriteWholeFile("filter.pfarc", bytes, &error)) std::abort();
  MusicPlayer player;
  if (player.Load("filter.pfarc") == 0) {
    std::vector<uint8_t> module;
    if (!DecodePfarc(bytes, &module, &error)) std::abort();
    player.Command(MusicPlayer::kPlay);
    PlayABit();
  }
  XF_Shutdown();
  return 0;
}
