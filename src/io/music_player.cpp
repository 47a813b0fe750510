// MusicPlayer: reading the container through XF, restoring the module and
// driving the audio layer's music through the player's four states.
//
// Memory: the packed size must fit in the file after the header, and the
// unpacked size must be one deflate can reach from that many bytes (at most
// about 1032 to 1), both before either buffer is allocated; the payload is
// freed before the module goes to the audio layer. The unpacked module is kept
// (shared with the copies LoadCopyOf makes), so that the show's unheard copies
// of its tune never read a file that may have changed since. libopenmpt parses
// the module, a copy of its own; the music fuzzers hold what it makes of any
// module to their limits (no allocation over 1 GB, 2 GB resident in all).
#include "io/music_player.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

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

// A load's result code and, for a failure, why, in words for the user.
struct Outcome {
  int32_t code = kResultOk;
  std::string reason;
};

Outcome Refused(std::string reason) { return {E_INVALIDARG_CODE, std::move(reason)}; }

// Reads the payload whole; the sizes are checked against the file first, so a
// header that lies never makes us allocate what the file cannot hold.
Outcome ReadModule(int handle, std::unique_ptr<uint8_t[]>* module, uint32_t* unpackedSize) {
  char magic[pfarc::kMagicSize + 1] = "xxxxxx";
  XF_Read(magic, pfarc::kMagicSize, handle);
  if (std::strcmp(magic, pfarc::kMagic) != 0) return Refused("not a \"PFARC1\" music container");
  // The header's two sizes follow the magic; their places are counted from it
  // before they are added, so no pointer ever points past `sizes`.
  uint8_t sizes[pfarc::kHeaderSize - pfarc::kMagicSize];
  constexpr size_t kUnpackedAt = pfarc::kUnpackedSizeField - pfarc::kMagicSize;
  constexpr size_t kPackedAt = pfarc::kPackedSizeField - pfarc::kMagicSize;
  if (!XF_Read(sizes, sizeof sizes, handle)) return Refused("cut short inside its header");
  *unpackedSize = le::Read32(sizes + kUnpackedAt);
  const uint32_t packedSize = le::Read32(sizes + kPackedAt);
  const uint32_t start = XF_Tell(handle);
  const uint32_t fileSize = XF_SeekEnd(handle, 0) ? XF_Tell(handle) : 0;
  if (!XF_Seek(handle, start) || packedSize > fileSize - start) {
    return Refused("cut short or damaged: its header promises " + std::to_string(packedSize) +
                   " bytes of packed music, the file holds " + std::to_string(fileSize - start));
  }
  if (!pfarc::PlausibleSizes(*unpackedSize, packedSize)) {
    return Refused("damaged: its header's sizes cannot be right");
  }
  *module = Allocate(*unpackedSize);
  auto payload = Allocate(packedSize);
  if (!*module || !payload) return {E_OUTOFMEMORY_CODE, "not enough memory for the music"};
  if (!XF_Read(payload.get(), packedSize, handle)) return Refused("unreadable");
  pfarc::Scramble(payload.get(), packedSize);
  if (!pfarc::Inflate(payload.get(), packedSize, module->get(), *unpackedSize)) {
    return Refused("damaged: the music does not unpack to the size its header gives");
  }
  return {};
}

// Why the audio layer refused a module that came out of its container whole.
std::string RefusalReason(int code) {
  if (code == audio::kErrorFormat) return "the music inside is not a module that can be played";
  if (code == audio::kErrorMemory) return "not enough memory for the music";
  return "the audio output refused the music (code " + std::to_string(code) + ")";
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
    {MusicPlayer::kCue, MusicPlayer::kStopped, audio::MusicCue, MusicPlayer::kPaused},
};

// The reason goes to standard error with the file's name, so the user learns
// more than the result code's message; the code is returned.
int Told(const char* fileName, const Outcome& outcome) {
  std::fprintf(stderr, "%s: %s\n", fileName, outcome.reason.c_str());
  return outcome.code;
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
  const Outcome read = ReadModule(handle, &module, &unpackedSize);
  XF_Close(handle);
  if (read.code != kResultOk) return Told(fileName, read);
  return Hand(fileName, std::move(module), unpackedSize);
}

int MusicPlayer::LoadCopyOf(const MusicPlayer& other) {
  if (!other.module_) return E_FAIL_CODE;
  return Hand("the tune's copy", other.module_, other.moduleSize_);
}

int MusicPlayer::Hand(const char* fileName, std::shared_ptr<const uint8_t[]> module, uint32_t size) {
  // A second load replaces the first tune rather than losing its handle.
  if (state != kNone) Command(kUnload);
  music = audio::MusicLoad(module.get(), size);
  if (music == 0) {
    const int code = audio::ErrorGetCode();
    return Told(fileName, {code != 0 ? code : E_FAIL_CODE, RefusalReason(code)});
  }
  module_ = std::move(module);
  moduleSize_ = size;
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
