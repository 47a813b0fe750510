/*
 * Decides whether a Windows endpoint's sample format can be written, and converts the music's
 * interleaved 16-bit stereo into it. LayoutOf reads the plain or extensible format header into a
 * sample kind and channel count. ConvertSamples dispatches on that kind to one templated writer,
 * and Stereo16 builds the format the music is rendered in. A kUnsupported layout makes
 * ConvertSamples write nothing.
 */
#include "platform/windows/sample_layout.h"

#include <ks.h>
#include <ksmedia.h>

#include <algorithm>

namespace platform::audio {

namespace {

// Float needs a 32-bit container, and 16-bit integer needs all 16 bits valid. Any 32-bit integer
// container is taken as Int32, because the value is written into its high bits.
SampleKind KindOf(bool isFloat, WORD containerBits, WORD validBits) {
  if (isFloat) return containerBits == 32 ? SampleKind::kFloat32 : SampleKind::kUnsupported;
  if (containerBits == 16 && validBits == 16) return SampleKind::kInt16;
  if (containerBits == 32) return SampleKind::kInt32;  // 24 or 32 bits used, aligned high
  return SampleKind::kUnsupported;
}

// One of our samples (or their mean) as the endpoint's.
template <typename Sample>
Sample Converted(int32_t value);
template <>
int16_t Converted<int16_t>(int32_t value) { return static_cast<int16_t>(value); }
template <>
int32_t Converted<int32_t>(int32_t value) { return value * 65536; }
template <>
float Converted<float>(int32_t value) { return static_cast<float>(value) / 32768.0f; }

template <typename Sample>
void Write(const int16_t* samples, size_t frames, int channels, Sample* out) {
  for (size_t frame = 0; frame < frames; ++frame, samples += 2, out += channels) {
    if (channels == 1) {
      // The sum is taken in 32 bits, so it cannot overflow: 30000 and 20000 give 25000.
      out[0] = Converted<Sample>((int32_t{samples[0]} + samples[1]) / 2);
      continue;
    }
    out[0] = Converted<Sample>(samples[0]);
    out[1] = Converted<Sample>(samples[1]);
    std::fill(out + 2, out + channels, Sample{});
  }
}

}  // namespace

SampleLayout LayoutOf(const WAVEFORMATEX& format) {
  bool isFloat = format.wFormatTag == WAVE_FORMAT_IEEE_FLOAT;
  bool isPcm = format.wFormatTag == WAVE_FORMAT_PCM;
  WORD validBits = format.wBitsPerSample;
  // A cbSize below 22 means the extensible fields are absent, so the plain tag and bit count
  // decide.
  if (format.wFormatTag == WAVE_FORMAT_EXTENSIBLE && format.cbSize >= 22) {
    const auto& extensible = reinterpret_cast<const WAVEFORMATEXTENSIBLE&>(format);
    isFloat = extensible.SubFormat == KSDATAFORMAT_SUBTYPE_IEEE_FLOAT;
    isPcm = extensible.SubFormat == KSDATAFORMAT_SUBTYPE_PCM;
    validBits = extensible.Samples.wValidBitsPerSample;
  }
  if ((!isFloat && !isPcm) || format.nChannels == 0) return {};
  const SampleKind kind = KindOf(isFloat, format.wBitsPerSample, validBits);
  if (kind == SampleKind::kUnsupported) return {};
  return {kind, format.nChannels};
}

WAVEFORMATEX Stereo16(int rate) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = static_cast<DWORD>(rate);
  format.wBitsPerSample = 16;
  // Two channels of two bytes each make four bytes a frame, so 44100 Hz gives 176400 bytes a
  // second.
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  return format;
}

void ConvertSamples(const int16_t* samples, size_t frames, SampleLayout layout, void* out) {
  switch (layout.kind) {
    case SampleKind::kInt16: Write(samples, frames, layout.channels, static_cast<int16_t*>(out)); break;
    case SampleKind::kInt32: Write(samples, frames, layout.channels, static_cast<int32_t*>(out)); break;
    case SampleKind::kFloat32: Write(samples, frames, layout.channels, static_cast<float*>(out)); break;
    case SampleKind::kUnsupported: break;
  }
}

}  // namespace platform::audio
