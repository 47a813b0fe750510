// The ways to a sound device behind the audio layer's device output: SDL's
// audio, and our own client of the system's sound server (PulseAudio, or
// PipeWire's PulseAudio service; on Windows its audio service, through WASAPI),
// which says how much of what it was handed is still ahead of the speaker.
// audio_device.cpp chooses between them.
//
// An output that can be lost (a server that dies, a device unplugged) says so
// with ReportDeviceLost (audio_device.h) and nothing more: the audio layer plays
// on silently, calls its close from another thread, and calls its open again
// about once a second until it opens; the music then joins where the show
// stands. So open must work again after close, on any thread, from a fresh
// state; and close must return even when the device or server is gone.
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
  // The frame heard now, counted from 0 at the opening, where the output plays
  // by a clock of its own it can read; null, or false, where it cannot.
  bool (*heardFrame)(uint64_t* frame);
  // Drops what the output holds and has not played yet, so that what it is
  // handed next is heard at once (a seek); null where it cannot.
  void (*drop)();
};

extern const DeviceOutput kSdlOutput;
// Opens only when a sound server answers (kErrorNoDevice otherwise, at once).
extern const DeviceOutput kServerOutput;

// Makes OpenDevice open `output` alone, whatever the system offers (null: the
// system's choice again). For outputs made to order by the tests.
void OverrideDeviceOutput(const DeviceOutput* output);

}  // namespace platform::audio
