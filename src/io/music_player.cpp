// MusicPlayer: reading the container through XF, restoring the module and
// driving the audio layer's music through the player's four states.
#include "io/music_player.h"

#include <cstring>
#include <memory>
#include <new>

#include "app/error_report.h"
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
  switch (number) {
    case kUnload:
      if (state == kNone) return 0;
      audio::ChannelStop(music);
      audio::MusicFree(music);
      music = 0;
      state = kNone;
      return 1;
    case kStop:
      if (state != kPlaying && state != kPaused) return 0;
      audio::ChannelStop(music);
      state = kStopped;
      return 1;
    case kPlay:
      if (state != kStopped && state != kPaused) return 0;
      audio::MusicPlay(music);
      state = kPlaying;
      return 1;
    case kPauseResume:
      if (state == kPlaying) {
        audio::ChannelPause(music);
        state = kPaused;
        return 1;
      }
      if (state != kPaused) return 0;
      audio::ChannelResume(music);
      state = kPlaying;
      return 1;
    default:
      return 0;
  }
}
