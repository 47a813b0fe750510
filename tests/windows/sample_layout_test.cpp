// Our music written in the samples a Windows sound endpoint takes: which formats
// are recognised, and the values and channel places each one gets.
#include "platform/windows/sample_layout.h"

#include <gtest/gtest.h>

#include <ks.h>
#include <ksmedia.h>

#include <cstring>
#include <vector>

namespace {

using platform::audio::ConvertSamples;
using platform::audio::LayoutOf;
using platform::audio::SampleKind;
using platform::audio::SampleLayout;

// Builds an extensible format at 48000 Hz with the container size and the valid bits given apart,
// so 24 valid bits in a 32-bit slot can be told from packed 24; for 5.1 float the block is 6 × 32
// / 8 = 24 bytes.
WAVEFORMATEXTENSIBLE Extensible(const GUID& subFormat, WORD channels, WORD containerBits, WORD validBits) {
  WAVEFORMATEXTENSIBLE format{};
  format.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
  format.Format.nChannels = channels;
  format.Format.nSamplesPerSec = 48000;
  format.Format.wBitsPerSample = containerBits;
  format.Format.nBlockAlign = static_cast<WORD>(channels * containerBits / 8);
  format.Format.nAvgBytesPerSec = 48000 * format.Format.nBlockAlign;
  // 22 is the byte count of the fields the extensible form adds after the plain header.
  format.Format.cbSize = 22;
  format.Samples.wValidBitsPerSample = validBits;
  format.SubFormat = subFormat;
  return format;
}

// A plain, non-extensible header at 44100 Hz; cbSize and the byte rate are left at zero, so
// recognition has to come from the tag, channels and bits.
WAVEFORMATEX Plain(WORD tag, WORD channels, WORD bits) {
  WAVEFORMATEX format{};
  format.wFormatTag = tag;
  format.nChannels = channels;
  format.nSamplesPerSec = 44100;
  format.wBitsPerSample = bits;
  format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  return format;
}

struct LayoutCase {
  const char* what;
  WAVEFORMATEXTENSIBLE format;
  SampleKind kind;
  int channels;
};

TEST(EndpointSampleLayout, RecognisesTheFormatsWeCanWrite) {
  const GUID pcm = KSDATAFORMAT_SUBTYPE_PCM;
  const GUID ieeeFloat = KSDATAFORMAT_SUBTYPE_IEEE_FLOAT;
  const GUID alaw = KSDATAFORMAT_SUBTYPE_ALAW;
  // Wraps a plain header in a zeroed extensible one only so the case table holds one type; the
  // test passes just its Format part on.
  auto plain = [](WORD tag, WORD channels, WORD bits) {
    WAVEFORMATEXTENSIBLE format{};
    format.Format = Plain(tag, channels, bits);
    return format;
  };
  // Each format that is not recognised must report zero channels, not the channel count in its
  // header.
  const LayoutCase cases[] = {
      {"the usual mixer: float, 5.1", Extensible(ieeeFloat, 6, 32, 32), SampleKind::kFloat32, 6},
      {"float stereo (Wine's)", Extensible(ieeeFloat, 2, 32, 32), SampleKind::kFloat32, 2},
      {"plain float tag", plain(WAVE_FORMAT_IEEE_FLOAT, 2, 32), SampleKind::kFloat32, 2},
      {"16-bit PCM", plain(WAVE_FORMAT_PCM, 2, 16), SampleKind::kInt16, 2},
      {"24 bits in 32", Extensible(pcm, 2, 32, 24), SampleKind::kInt32, 2},
      {"32-bit PCM", Extensible(pcm, 8, 32, 32), SampleKind::kInt32, 8},
      {"mono 16-bit", Extensible(pcm, 1, 16, 16), SampleKind::kInt16, 1},
      {"packed 24 bits", Extensible(pcm, 2, 24, 24), SampleKind::kUnsupported, 0},
      {"8-bit PCM", plain(WAVE_FORMAT_PCM, 2, 8), SampleKind::kUnsupported, 0},
      {"double float", Extensible(ieeeFloat, 2, 64, 64), SampleKind::kUnsupported, 0},
      {"A-law", Extensible(alaw, 2, 8, 8), SampleKind::kUnsupported, 0},
      {"no channels", Extensible(ieeeFloat, 0, 32, 32), SampleKind::kUnsupported, 0},
  };
  for (const LayoutCase& c : cases) {
    // Format is the first member of the extensible struct, so the extensible cases also reach
    // LayoutOf through this plain header.
    const SampleLayout layout = LayoutOf(c.format.Format);
    EXPECT_EQ(layout.kind, c.kind) << c.what;
    EXPECT_EQ(layout.channels, c.channels) << c.what;
  }
}

TEST(EndpointSampleLayout, OurFormatIsSixteenBitStereoAtTheRate) {
  const WAVEFORMATEX ours = platform::audio::Stereo16(44100);
  EXPECT_EQ(ours.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(ours.nChannels, 2);
  EXPECT_EQ(ours.nSamplesPerSec, 44100u);
  EXPECT_EQ(ours.nBlockAlign, 4);
  // 44100 frames × 4 bytes per frame = 176400.
  EXPECT_EQ(ours.nAvgBytesPerSec, 176400u);
  EXPECT_EQ(LayoutOf(ours).kind, SampleKind::kInt16);
}

// Three stereo frames whose values show the scale's ends and each side.
const int16_t kFrames[] = {-32768, 32767, 16384, -16384, 1, 0};

// The expected values are each sample divided by 32768: -32768 gives -1, 32767 gives
// 0.999969482421875 and 1 gives 2^-15. All are exact in float, so plain equality holds.
TEST(EndpointSampleLayout, FloatSamplesAreScaledToPlusMinusOne) {
  // Filling with 99 makes any slot the conversion skips show up as a mismatch.
  std::vector<float> out(3 * 2, 99.0f);
  ConvertSamples(kFrames, 3, {SampleKind::kFloat32, 2}, out.data());
  const float expected[] = {-1.0f, 0.999969482421875f, 0.5f, -0.5f, 0.000030517578125f, 0.0f};
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], expected[i]) << i;
}

// Each 16-bit value is shifted into the top half: 32767 becomes 0x7FFF0000, 1 becomes 0x10000 and
// -32768 becomes INT32_MIN, leaving the low 16 bits zero.
TEST(EndpointSampleLayout, ThirtyTwoBitSamplesHoldOursInTheirHighHalf) {
  std::vector<int32_t> out(3 * 2, 99);
  ConvertSamples(kFrames, 3, {SampleKind::kInt32, 2}, out.data());
  const int32_t expected[] = {INT32_MIN, 0x7FFF'0000, 0x4000'0000, -0x4000'0000, 0x1'0000, 0};
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], expected[i]) << i;
}

// With six channels only slots 0 and 1 of each frame take the music; slots 2 to 5 must be written
// as 0, not left at 99.
TEST(EndpointSampleLayout, LeftAndRightGoFirstAndTheOtherSpeakersAreSilent) {
  std::vector<float> out(3 * 6, 99.0f);
  ConvertSamples(kFrames, 3, {SampleKind::kFloat32, 6}, out.data());
  const float expected[] = {-1.0f, 0.999969482421875f, 0, 0, 0, 0, 0.5f, -0.5f, 0, 0, 0, 0,
                            0.000030517578125f, 0,     0, 0, 0, 0};
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], expected[i]) << i;
}

// Mono is (left + right) / 2, truncated: -32768 + 32767 = -1 gives 0, 16384 - 16384 gives 0, and 1
// + 0 gives 0.
TEST(EndpointSampleLayout, SixteenBitStereoIsCopiedAndMonoIsTheMean) {
  int16_t stereo[6] = {};
  ConvertSamples(kFrames, 3, {SampleKind::kInt16, 2}, stereo);
  EXPECT_EQ(std::memcmp(stereo, kFrames, sizeof stereo), 0);
  int16_t mono[3] = {};
  ConvertSamples(kFrames, 3, {SampleKind::kInt16, 1}, mono);
  EXPECT_EQ(mono[0], 0);  // (-32768 + 32767) / 2, towards zero
  EXPECT_EQ(mono[1], 0);
  EXPECT_EQ(mono[2], 0);
  const int16_t apart[] = {1000, 3000, -32768, -32768};
  // Reuses the mono buffer for two frames: 1000 + 3000 gives 2000, and -32768 twice gives -32768,
  // which needs a sum wider than 16 bits to come out right.
  ConvertSamples(apart, 2, {SampleKind::kInt16, 1}, mono);
  EXPECT_EQ(mono[0], 2000);
  EXPECT_EQ(mono[1], -32768);
}

}  // namespace
