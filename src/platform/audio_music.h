// One tracker module loaded for playing, over libopenmpt: it renders itself into
// the output's mix from a given output frame on, notes where the song stood at
// each rendered block, and answers for the frame the listener hears.
//
// The song plays once, from its first order to its exact end (no loop, no fade).
// Not thread-safe: the audio layer calls it under its one lock, so the module is
// used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/audio_positions.h"

struct openmpt_module;

namespace platform::audio {

// Frames rendered per libopenmpt call; each block notes one position, so this
// bounds how late a row change is seen (128 frames = 2.9 ms at 44100 Hz).
constexpr size_t kBlockFrames = 128;
// Frames rendered per call while a loop is set: the song turns round at most
// this late after leaving the loop (16 frames = 0.36 ms).
constexpr size_t kLoopBlockFrames = 16;

class ModuleMusic {
 public:
  // The module parsed from `data` (libopenmpt keeps its own copy), or null with
  // `*error` set to the audio layer's code (kErrorFormat, kErrorMemory).
  static std::unique_ptr<ModuleMusic> Load(const void* data, size_t length, int rate, int* error);
  ~ModuleMusic();
  ModuleMusic(const ModuleMusic&) = delete;
  ModuleMusic& operator=(const ModuleMusic&) = delete;

  // Starts from the beginning; output frame `clock` is the first to hold it.
  void Play(uint64_t clock);
  void Stop();
  void Pause();
  void Resume();

  // Adds up to `frames` stereo frames to `mix` (interleaved, 2 values a frame)
  // for output frames `clock` on. Returns the frames this music is active in:
  // all of them while paused, up to the song's end while playing, 0 otherwise.
  size_t MixInto(int32_t* mix, size_t frames, uint64_t clock);

  // Renders `frames` frames of the song and drops them: the song goes on from
  // there at output frame `clock`. Returns the frames skipped (fewer when the
  // song ended; 0 when it is neither playing nor paused) and sets `*position` to
  // where the song stands (order in the low, row in the high 16 bits).
  size_t Skip(size_t frames, uint64_t clock, uint32_t* position);

  // Goes on at `order`, `row` from output frame `clock` on.
  void SetPosition(int order, int row, uint64_t clock);
  // Loops orders first to last; `first` below 0: no loop.
  void SetLoop(int first, int last);
  int OrderCount() const;

  // Order in the low, row in the high 16 bits, as heard at output frame `heard`.
  uint32_t PackedPosition(uint64_t heard);
  // Playing or paused, and `heard` is not yet past the song's last frame.
  bool Active(uint64_t heard) const;

 private:
  enum class State { kStopped, kPlaying, kPaused };

  ModuleMusic(openmpt_module* module, int rate) : module_(module), rate_(rate) {}
  // Renders up to `wanted` frames into `block`, turning round in the loop.
  size_t Read(int16_t* block, size_t wanted);
  size_t BlockFrames() const;
  bool Looping() const { return loopFirst_ >= 0; }
  void NoteCurrentPosition(uint64_t frame);
  // Where libopenmpt stands now, packed as PackedPosition packs it.
  uint32_t CurrentPacked() const;

  openmpt_module* module_;
  int rate_;
  State state_ = State::kStopped;
  bool ended_ = false;
  uint64_t endFrame_ = 0;  // output frame just after the song's last one, once ended
  int loopFirst_ = -1;     // the orders looped, when loopFirst_ is 0 or more
  int loopLast_ = -1;
  PositionQueue positions_;
};

}  // namespace platform::audio
