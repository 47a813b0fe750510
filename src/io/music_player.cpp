// MusicPlayer: reading the container through XF, restoring the module and
// driving the audio layer's music through the player's four states.
#include "io/music_player.h"

#include <cstring>
#include <memory>
#include <new>

#include "base/error_report.h"
#include "io/little_endian.h"
#include "io/pfarc_format.h"
#include "io/xf.h"
#include "platform/audio.h"

namespace {

namespace audio = platform::audio;

std::unique_ptr<uint8_t[]> Allocate(uint32_t size) {
  // At least one byte, so an empty payload is told apart from a failed allocation.
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size > 0 ? size : 1]);
}

uint32_t ReadSize(int handle) {
  uint8_t bytes[4] = {};
  XF_Read(bytes, sizeof bytes, handle);
  return le::Read32(bytes);
}

// Reads the payload whole; the sizes are checked against the file first, so a
// header that lies never makes us allocate what the file cannot hold.
int32_t ReadModule(int handle, std::unique_ptr<uint8_t[]>* module, uint32_t* unpackedSize) {
  char magic[pfarc::kMagicSize + 1] = "xxxxxx";
  XF_Read(magic, pfarc::kMagicSize, handle);
  if (std::strcmp(magic, pfarc::kMagic) != 0) return E_INVALIDARG_CODE;
  *unpackedSize = ReadSize(handle);
  const uint32_t packedSize = ReadSize(handle);
  const uint32_t start = XF_Tell(handle);
  const uint32_t fileSize = XF_SeekEnd(handle, 0) ? XF_Tell(handle) : 0;
  if (!XF_Seek(handle, start) || packedSize > fileSize - start ||
      !pfarc::PlausibleSizes(*unpackedSize, packedSize)) {
    return E_INVALIDARG_CODE;
  }
  *module = Allocate(*unpackedSize);
  auto payload = Allocate(packedSize);
  if (!*module || !payload) return E_OUTOFMEMORY_CODE;
  if (!XF_Read(payload.get(), packedSize, handle)) return E_INVALIDARG_CODE;
  pfarc::Scramble(payload.get(), packedSize);
  return pfarc::Inflate(payload.get(), packedSize, module->get(), *unpackedSize) ? kResultOk : E_INVALIDARG_CODE;
}

void StopAndFree(uint32_t music) {
  audio::ChannelStop(music);
  audio::MusicFree(music);
}

// Which command runs from which state, what it asks of the audio layer, and the
// state it leaves. Any other command in any other state does nothing.
struct Transition {
  int command;
  int from;
  void (*call)(uint32_t music);
  int to;
};

constexpr Transition kCommandTable[] = {
    {MusicPlayer::kUnload, MusicPlayer::kStopped, StopAndFree, MusicPlayer::kNone},
    {MusicPlayer::kUnload, MusicPlayer::kPlaying, StopAndFree, MusicPlayer::kNone},
    {MusicPlayer::kUnload, MusicPlayer::kPaused, StopAndFree, MusicPlayer::kNone},
    {MusicPlayer::kStop, MusicPlayer::kPlaying, audio::ChannelStop, MusicPlayer::kStopped},
    {MusicPlayer::kStop, MusicPlayer::kPaused, audio::ChannelStop, MusicPlayer::kStopped},
    // Play from paused restarts the tune; only pause/resume picks up where it was.
    {MusicPlayer::kPlay, MusicPlayer::kStopped, audio::MusicPlay, MusicPlayer::kPlaying},
    {MusicPlayer::kPlay, MusicPlayer::kPaused, audio::MusicPlay, MusicPlayer::kPlaying},
    {MusicPlayer::kPauseResume, MusicPlayer::kPlaying, audio::ChannelPause, MusicPlayer::kPaused},
    {MusicPlayer::kPauseResume, MusicPlayer::kPaused, audio::ChannelResume, MusicPlayer::kPlaying},
};

}  // namespace

MusicPlayer::~MusicPlayer() {
  if (state != kNone) Command(kUnload);
}

int MusicPlayer::Load(const char* fileName) {
  const int handle = XF_Open(fileName);
  if (handle == 0) return kResultFileNotFound;
  std::unique_ptr<uint8_t[]> module;
  uint32_t unpackedSize = 0;
  const int32_t result = ReadModule(handle, &module, &unpackedSize);
  XF_Close(handle);
  if (result != kResultOk) return result;
  // A second load replaces the first tune rather than losing its handle.
  if (state != kNone) Command(kUnload);
  music = audio::MusicLoad(module.get(), unpackedSize);
  if (music == 0) {
    const int code = audio::ErrorGetCode();
    return code != 0 ? code : E_FAIL_CODE;
  }
  state = kStopped;
  return kResultOk;
}

int MusicPlayer::Command(int number) {
  for (const Transition& transition : kCommandTable) {
    if (transition.command != number || transition.from != state) continue;
    transition.call(music);
    state = transition.to;
    if (state == kNone) music = 0;
    return 1;
  }
  return 0;
}
