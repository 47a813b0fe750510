// Tracker-module music over libopenmpt's C interface (it reports failures by
// result, never by exception).
#include "platform/audio_music.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>

#include "platform/audio.h"

namespace platform::audio {

std::unique_ptr<ModuleMusic> ModuleMusic::Load(const void* data, size_t length, int rate, int* error) {
  *error = kErrorFormat;
  if (data == nullptr || length == 0) return nullptr;
  int openmptError = OPENMPT_ERROR_OK;
  openmpt_module* module = openmpt_module_create_from_memory2(data, length, openmpt_log_func_silent, nullptr,
                                                              openmpt_error_func_ignore, nullptr, &openmptError,
                                                              nullptr, nullptr);
  if (module == nullptr) {
    if (openmptError == OPENMPT_ERROR_OUT_OF_MEMORY) *error = kErrorMemory;
    return nullptr;
  }
  *error = kErrorNone;
  openmpt_module_set_repeat_count(module, 0);
  // The song's exact end, not the default fade-out after it.
  openmpt_module_ctl_set_text(module, "play.at_end", "stop");
  // No dither: its noise is seeded anew for every module, and the same song must
  // give the same samples on every run (an offline capture is compared byte for byte).
  openmpt_module_ctl_set_integer(module, "dither", 0);
  return std::unique_ptr<ModuleMusic>(new ModuleMusic(module, rate));
}

ModuleMusic::~ModuleMusic() { openmpt_module_destroy(module_); }

void ModuleMusic::Play(uint64_t clock) {
  openmpt_module_set_position_order_row(module_, 0, 0);
  state_ = State::kPlaying;
  ended_ = false;
  NoteCurrentPosition(clock);
}

void ModuleMusic::Stop() { state_ = State::kStopped; }

void ModuleMusic::Pause() {
  if (state_ == State::kPlaying) state_ = State::kPaused;
}

void ModuleMusic::Resume() {
  if (state_ == State::kPaused) state_ = State::kPlaying;
}

size_t ModuleMusic::MixInto(int32_t* mix, size_t frames, uint64_t clock) {
  if (state_ == State::kPaused) return frames;
  if (state_ != State::kPlaying || ended_) return 0;
  int16_t block[kBlockFrames * 2];
  size_t done = 0;
  while (done < frames) {
    const size_t wanted = std::min(BlockFrames(), frames - done);
    const size_t got = Read(block, wanted);
    for (size_t i = 0; i < got * 2; ++i) mix[done * 2 + i] += block[i];
    done += got;
    if (got < wanted) {
      // After the end libopenmpt reads order 0, row 0: keep the last position noted.
      ended_ = true;
      endFrame_ = clock + done;
      break;
    }
    NoteCurrentPosition(clock + done - 1);
  }
  return done;
}

size_t ModuleMusic::Skip(size_t frames, uint64_t clock, uint32_t* position) {
  *position = CurrentPacked();
  if (state_ == State::kStopped || ended_) return 0;
  int16_t block[kBlockFrames * 2];
  size_t done = 0;
  while (done < frames) {
    const size_t wanted = std::min(BlockFrames(), frames - done);
    const size_t got = Read(block, wanted);
    done += got;
    if (got < wanted) {
      // Every frame skipped counts as heard: the song ended before `clock`.
      ended_ = true;
      endFrame_ = clock;
      return done;
    }
    *position = CurrentPacked();
  }
  NoteCurrentPosition(clock);
  return done;
}

void ModuleMusic::SetPosition(int order, int row, uint64_t clock) {
  openmpt_module_set_position_order_row(module_, order, row);
  ended_ = false;
  // Frames still queued in the output were rendered from the old place; what
  // is asked about from now on is the new one.
  positions_.Clear();
  NoteCurrentPosition(clock);
}

void ModuleMusic::SetLoop(int first, int last) {
  loopFirst_ = first < 0 ? -1 : first;
  loopLast_ = first < 0 ? -1 : std::max(first, last);
}

int ModuleMusic::OrderCount() const { return openmpt_module_get_num_orders(module_); }

size_t ModuleMusic::BlockFrames() const { return Looping() ? kLoopBlockFrames : kBlockFrames; }

size_t ModuleMusic::Read(int16_t* block, size_t wanted) {
  size_t got = openmpt_module_read_interleaved_stereo(module_, rate_, wanted, block);
  if (!Looping()) return got;
  const int order = openmpt_module_get_current_order(module_);
  const bool endedInLoop = got < wanted;
  if (!endedInLoop && order <= loopLast_) return got;
  openmpt_module_set_position_order_row(module_, loopFirst_, 0);
  // The song that ended inside the loop fills the rest of the block from the
  // loop's start, so the sound runs on without a gap.
  if (endedInLoop) {
    got += openmpt_module_read_interleaved_stereo(module_, rate_, wanted - got, block + got * kChannels);
  }
  return got;
}

uint32_t ModuleMusic::PackedPosition(uint64_t heard) {
  const PositionQueue::Position position = positions_.At(heard);
  return static_cast<uint32_t>(position.order & 0xFFFF) | static_cast<uint32_t>(position.row & 0xFFFF) << 16;
}

bool ModuleMusic::Active(uint64_t heard) const {
  if (state_ == State::kStopped) return false;
  return !ended_ || heard < endFrame_;
}

uint32_t ModuleMusic::CurrentPacked() const {
  return static_cast<uint32_t>(openmpt_module_get_current_order(module_) & 0xFFFF) |
         static_cast<uint32_t>(openmpt_module_get_current_row(module_) & 0xFFFF) << 16;
}

void ModuleMusic::NoteCurrentPosition(uint64_t frame) {
  positions_.Note(frame, {openmpt_module_get_current_order(module_), openmpt_module_get_current_row(module_)});
}

}  // namespace platform::audio
