// The ways to a sound device behind the audio layer's device output: SDL's
// audio, and our own client of a sound server (PulseAudio, or PipeWire's
// PulseAudio service), which says how much of what it was handed is still ahead
// of the speaker. audio_device.cpp chooses between them.
#pragma once

#include <cstdint>

#include "platform/audio_device.h"

namespace platform::audio {

struct DeviceOutput {
  // Opens the output, paused; 0, or the audio layer's error code.
  int (*open)(int rate, DeviceFill fill);
  // Frames still ahead of the speaker behind the end of the block being handed over.
  uint64_t (*heldFrames)();
  void (*start)();
  // Stops the output and waits for its thread: no fill runs after this returns.
  void (*close)();
  // The id removal events name the open output by (0 when none is open).
  uint32_t (*id)();
};

extern const DeviceOutput kSdlOutput;
// Opens only when a sound server answers (kErrorNoDevice otherwise, at once).
extern const DeviceOutput kServerOutput;

}  // namespace platform::audio
