// The samples a Windows sound endpoint takes, and our music (interleaved 16-bit
// stereo) written in them: the system mixer's own format is most often 32-bit
// float on as many channels as the speakers have.
#pragma once

#include <cstddef>
#include <cstdint>

// After our own headers: its macros must not rename ours.
#include <windows.h>
#include <mmreg.h>

namespace platform::audio {

enum class SampleKind { kUnsupported, kInt16, kInt32, kFloat32 };

struct SampleLayout {
  SampleKind kind = SampleKind::kUnsupported;
  int channels = 0;
};

// What `format` holds, as far as we can write it (kUnsupported otherwise).
SampleLayout LayoutOf(const WAVEFORMATEX& format);

// 16-bit stereo PCM at `rate`: the format the music is rendered in.
WAVEFORMATEX Stereo16(int rate);

// Writes `frames` stereo frames of `samples` into `out` in `layout`: left and
// right on the first two channels and silence on the others (their mean on a
// single channel).
void ConvertSamples(const int16_t* samples, size_t frames, SampleLayout layout, void* out);

}  // namespace platform::audio
