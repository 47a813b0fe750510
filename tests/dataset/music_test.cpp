// The tune: its shape as composed (orders, rows, tempo, accents on the show's
// cues) and as played by the show's music player from the generated container.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "generated_data.h"
#include "io/music_player.h"
#include "io/xf.h"
#include "music.h"
#include "music_score.h"
#include "platform/audio.h"

namespace {

namespace audio = platform::audio;

bool HasInstrument(const XmModule& module, int order, int row, Instrument instrument) {
  // The order picks the pattern, and a pattern's cells are stored row by row with one cell per
  // channel, so with 4 channels row 22 would start at cell 88.
  const XmPattern& pattern = module.patterns.at(module.orders.at(order));
  for (int channel = 0; channel < module.channels; ++channel)
    if (pattern.cells.at(static_cast<size_t>(row) * module.channels + channel).instrument == static_cast<int>(instrument))
      return true;
  return false;
}

TEST(Tune, Has56OrdersOf64RowsAtSpeed3And164Bpm) {
  const XmModule module = ComposeTune();
  ASSERT_EQ(module.orders.size(), 56u);
  for (uint8_t pattern : module.orders) EXPECT_EQ(module.patterns.at(pattern).rows, 64);
  EXPECT_EQ(module.speed, 3);
  EXPECT_EQ(module.bpm, 164);
  // ValidateXm returns an empty string when it finds nothing wrong.
  EXPECT_EQ(ValidateXm(module), "");
}

TEST(Tune, AccentsEveryFlashOrderAndTheRippleKicks) {
  const XmModule module = ComposeTune();
  // Each listed order has a crash on its row 0; the three pairs below have an impact at that order
  // and row.
  for (int order : {10, 14, 16, 19, 22, 26, 34, 36, 38, 39, 42, 43, 46, 47, 48})
    EXPECT_TRUE(HasInstrument(module, order, 0, Instrument::kCrash)) << "order " << order;
  for (auto [order, row] : {std::pair{24, 22}, {25, 22}, {25, 46}})
    EXPECT_TRUE(HasInstrument(module, order, row, Instrument::kImpact)) << order << ":" << row;
}

TEST(Tune, PhrasesParseToRowsAndMidiNotes) {
  // Each token is a note and its length in rows, and "-" is a rest that takes up rows without a
  // note. A4 starts at row 0 for 6 rows, the rest fills 2 more, so C#5 lands at row 8; in MIDI
  // numbers A4, C#5 and Bb3 are 69, 73 and 58.
  const std::vector<PhraseNote> phrase = ParsePhrase("A4/6 -/2 C#5/8 Bb3/4");
  ASSERT_EQ(phrase.size(), 3u);
  EXPECT_EQ(phrase[0].row, 0);
  EXPECT_EQ(phrase[0].note, 69);
  EXPECT_EQ(phrase[1].row, 8);
  EXPECT_EQ(phrase[1].note, 73);
  EXPECT_EQ(phrase[2].note, 58);
  EXPECT_EQ(phrase[2].length, 4);
}

// A tone recorded at `rate` must play at concert pitch: A-4 at 440 Hz.
TEST(Tune, TuningPlaysRecordedTonesAtConcertPitch) {
  for (double frequency : {110.25, 220.0, 441.0, 880.0}) {
    const Tuning tuning = TuningFor(22050, frequency);
    // The module plays note A-4 (57 semitones above C-0) of a sample at
    // 8363 Hz x 2^((57 - 48 + relative + finetune / 128) / 12).
    const double rate = 8363.0 * std::pow(2.0, (9 + tuning.relativeNote + tuning.finetune / 128.0) / 12.0);
    // The recorded tone must sound at 440 Hz once it is played at the module's rate. For a tone of
    // 441 Hz, that rate has to come out near 440 / 441 × 22050 ≈ 21999 Hz.
    EXPECT_NEAR(frequency * rate / 22050, 440.0, 0.3) << frequency;
  }
}

class GeneratedTune : public ::testing::Test {
 protected:
  void SetUp() override {
    // Files are looked up in the generated res folder, and sound goes to the offline output, so
    // the test pulls samples itself instead of a device.
    XF_SetSearchPath((GeneratedFolder() / "res").c_str());
    audio::SelectOutput(audio::Output::kOffline);
    ASSERT_TRUE(audio::Init(-1, audio::kSampleRate, 16));
  }
  void TearDown() override {
    // The device output is selected again for later tests.
    audio::Free();
    audio::SelectOutput(audio::Output::kDevice);
  }
};

TEST_F(GeneratedTune, IsUnderOneMegabyte) {
  // 1 << 20 bytes is one mebibyte.
  EXPECT_LT(std::filesystem::file_size(GeneratedFolder() / "res" / "filter.pfarc"), 1u << 20);
}

TEST_F(GeneratedTune, PlaysEveryOrderOnceAndEndsAfterTwoMinutesForty) {
  MusicPlayer player;
  ASSERT_EQ(player.Load("filter.pfarc"), 0);
  player.Command(MusicPlayer::kPlay);
  std::vector<int16_t> samples(4096 * audio::kChannels);
  std::vector<int> orders;
  size_t frames = 0;
  // Blocks of 4096 frames are rendered until RenderOffline gives 0. The low 16 bits of the
  // position are the order, and each change of order is recorded, so the orders must run 0 to 55,
  // each once and in turn.
  while (size_t rendered = audio::RenderOffline(samples.data(), 4096)) {
    frames += rendered;
    const int order = static_cast<int>(audio::ChannelGetPosition(player.music) & 0xFFFF);
    if (orders.empty() || orders.back() != order) orders.push_back(order);
  }
  std::vector<int> expected(56);
  for (int i = 0; i < 56; ++i) expected[i] = i;
  EXPECT_EQ(orders, expected);
  // 56 orders × 64 rows × speed 3 is 10752 ticks of 2.5 / 164 s each, about 163.9 s, which falls
  // inside the 160 to 170 s window.
  const double seconds = static_cast<double>(frames) / audio::kSampleRate;
  EXPECT_GE(seconds, 160.0);
  EXPECT_LE(seconds, 170.0);
  EXPECT_EQ(audio::ChannelIsActive(player.music), 0);
}

}  // namespace
