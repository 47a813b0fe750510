// MusicPlayer: the show's one tune. It reads the container "filter.pfarc" through
// XF (magic "PFARC1", unpacked and packed sizes, then a zlib stream with every
// byte XORed with 0xA5), hands the module to the audio layer, and plays, stops,
// pauses and releases it on command.
#pragma once

#include <cstdint>
#include <memory>

class MusicPlayer {
 public:
  enum State : int { kNone = 0, kStopped = 1, kPlaying = 2, kPaused = 3 };
  // kCue starts the tune paused at its beginning, where nothing sounds until kPauseResume.
  enum CommandNumber : int { kUnload = 0, kStop = 1, kPlay = 2, kPauseResume = 3, kCue = 4 };

  MusicPlayer() = default;
  virtual ~MusicPlayer();

  // 0 loaded; 2 no such file; E_OUTOFMEMORY; E_INVALIDARG for a bad container;
  // a positive audio-layer code when the module is refused. Any failure but the
  // first is also told on standard error as "<file>: <why>".
  int Load(const char* fileName);
  // Loads the tune `other` last loaded, from what it keeps in memory (no file
  // is read): a second copy of the same tune, to follow its positions unheard.
  // 0, or an audio-layer code.
  int LoadCopyOf(const MusicPlayer& other);
  // Runs command `number` when the state allows it; otherwise does nothing.
  int Command(int number);

  int state = kNone;
  uint32_t music = 0;  // audio-layer music handle, 0 while none is loaded

 private:
  // Hands `module` to the audio layer in place of any tune loaded before.
  int Hand(const char* fileName, std::shared_ptr<const uint8_t[]> module, uint32_t size);

  std::shared_ptr<const uint8_t[]> module_;  // the module last loaded, unpacked
  uint32_t moduleSize_ = 0;
};
