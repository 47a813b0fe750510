// The sound card: one output stream of 16-bit stereo at the asked rate, filled
// from the output's own thread by a function of the audio layer (through a sound
// server's client or SDL audio on the desktop, Web Audio in the browser).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::audio {

// Called on the output's thread for `frames` interleaved stereo frames.
using DeviceFill = void (*)(int16_t* samples, size_t frames);

// Opens the default device, paused. Returns 0, or the audio layer's error code.
int OpenDevice(int rate, DeviceFill fill);
// Opens again the kind of output that was open last (the sound server's client,
// or SDL's audio), on the device the system now names the default: after a
// loss, the sound follows the output the system chose. Paused, as OpenDevice.
int ReopenDevice(int rate, DeviceFill fill);
// Frames the device holds in front of the speaker behind the end of the block it
// is being handed; asked from inside the fill.
uint64_t DeviceHeldFrames();
// The output frame heard now, where the device knows it from a clock of its own
// (the frames it was handed count from 0 at each opening); false where it does
// not (or no longer can, once lost), and the playhead is estimated from the
// fills and the frames held.
bool DeviceHeardFrame(uint64_t* frame);
void StartDevice();
// Stops the device and waits for its thread: no fill runs after this returns.
void CloseDevice();
// The id of the open device (0 when none is open), as removal events name it.
uint32_t OpenDeviceId();
// Drops what the device holds ahead of the speaker, where the output can: the
// next block it is handed is heard at once.
void DropDeviceAhead();

// Called by the open output, from any thread and with any lock of its own held,
// when it can play no more (its server went away, its device was removed or
// invalidated). It returns at once: the audio layer goes on silently on its
// clock, closes the output from a thread of its own (so the output's close must
// not wait for anything the loss stopped) and reopens it with ReopenDevice
// about once a second until it opens.
void ReportDeviceLost();

}  // namespace platform::audio
