// The .xm writer: the header fields a player reads first, cell packing, delta-
// coded samples, and the modules it refuses to write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/little_endian.h"
#include "writers/xm_writer.h"

namespace {

// The baseline every test starts from: two channels by two rows gives four cells, one pattern
// played twice through the order table, and one 16-bit instrument whose three samples make the
// delta test's numbers.
XmModule OneNoteModule() {
  XmModule module;
  module.name = "one note";
  module.channels = 2;
  module.speed = 3;
  module.bpm = 140;
  module.orders = {0, 0};
  XmPattern pattern;
  pattern.rows = 2;
  pattern.cells.resize(4);
  // With all five fields non-zero the cell is written as its five bytes and no lead byte, which is
  // the first run the packing test expects.
  pattern.cells[0] = {49, 1, 0x50, 0x0F, 0x04};  // every field: stored plainly
  // Cell 3 is row 1, channel 1 and holds only a key-off note, while cells 1 and 2 stay
  // default-empty, so one pattern shows all three packings.
  pattern.cells[3] = {kXmKeyOff, 0, 0, 0, 0};
  module.patterns.push_back(pattern);
  XmInstrument instrument;
  instrument.sample.bits = 16;
  instrument.sample.pcm = {100, 300, -200};
  module.instruments.push_back(instrument);
  return module;
}

// Offsets in the file: the module header, then the first pattern's header.
constexpr size_t kSongLength = 64, kChannels = 68, kPatterns = 70, kInstruments = 72, kSpeed = 76, kBpm = 78;
// The first pattern header sits 256 bytes after the order table's start (336 = 80 + 256), whatever
// the song length.
constexpr size_t kOrderTable = 80, kFirstPattern = 336;

TEST(XmWriterTest, HeaderHoldsTheSongsShape) {
  const std::vector<uint8_t> bytes = EncodeXm(OneNoteModule());
  // Guards every fixed-offset read below from running past a short output.
  ASSERT_GT(bytes.size(), kFirstPattern);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 17), "Extended Module: ");
  EXPECT_EQ(std::string(bytes.begin() + 17, bytes.begin() + 25), "one note");
  // 17 bytes of signature plus a 20-byte name field put this marker at 37, so "one note" is padded
  // to fill the field.
  EXPECT_EQ(bytes[37], 0x1A);
  EXPECT_EQ(le::Read16(&bytes[58]), 0x0104);
  // Song length counts order entries (2) while the pattern count is 1, because both entries name
  // pattern 0.
  EXPECT_EQ(le::Read16(&bytes[kSongLength]), 2);
  EXPECT_EQ(le::Read16(&bytes[kChannels]), 2);
  EXPECT_EQ(le::Read16(&bytes[kPatterns]), 1);
  EXPECT_EQ(le::Read16(&bytes[kInstruments]), 1);
  EXPECT_EQ(le::Read16(&bytes[kSpeed]), 3);
  EXPECT_EQ(le::Read16(&bytes[kBpm]), 140);
  // The second order entry is 0 again: the one pattern is simply repeated.
  EXPECT_EQ(bytes[kOrderTable + 1], 0);
}

TEST(XmWriterTest, CellsArePackedAsFastTracker2PacksThem) {
  const std::vector<uint8_t> bytes = EncodeXm(OneNoteModule());
  // The pattern header holds the row count at +5 and the packed size at +7, and the packed cells
  // start at +9.
  const uint8_t* pattern = &bytes[kFirstPattern];
  EXPECT_EQ(le::Read16(pattern + 5), 2);  // rows
  const std::vector<uint8_t> packed(pattern + 9, pattern + 9 + le::Read16(pattern + 7));
  // Traced from the cells: cell 0 goes out as its five raw bytes; cells 1 and 2 are each a lone
  // 0x80 lead byte with no field bits; cell 3 is 0x81, meaning lead plus note, then the key-off
  // note.
  const std::vector<uint8_t> expected = {49, 1, 0x50, 0x0F, 0x04,  // full cell, no lead byte
                                         0x80, 0x80,               // two empty cells
                                         0x81, kXmKeyOff};         // note only
  EXPECT_EQ(packed, expected);
}

TEST(XmWriterTest, SampleDataIsStoredAsDifferences) {
  const std::vector<uint8_t> bytes = EncodeXm(OneNoteModule());
  ASSERT_GE(bytes.size(), 6u);
  // The three 16-bit samples are the last six bytes of the file.
  const uint8_t* data = &bytes[bytes.size() - 6];
  EXPECT_EQ(static_cast<int16_t>(le::Read16(data)), 100);
  // Each stored value is the change from the one before: 300 - 100 = 200, then -200 - 300 = -500;
  // the first is kept as 100.
  EXPECT_EQ(static_cast<int16_t>(le::Read16(data + 2)), 200);
  EXPECT_EQ(static_cast<int16_t>(le::Read16(data + 4)), -500);
}

TEST(XmWriterTest, FaultyModulesAreNotWritten) {
  const struct {
    const char* fault;
    void (*spoil)(XmModule&);
  } cases[] = {
      {"channel count", [](XmModule& m) { m.channels = 33; }},
      {"speed", [](XmModule& m) { m.speed = 0; }},
      {"BPM", [](XmModule& m) { m.bpm = 20; }},
      {"order table must hold", [](XmModule& m) { m.orders.clear(); }},
      {"missing pattern", [](XmModule& m) { m.orders.push_back(1); }},
      {"rows x channels", [](XmModule& m) { m.patterns[0].cells.pop_back(); }},
      {"missing instrument", [](XmModule& m) { m.patterns[0].cells[1].instrument = 2; }},
      {"8-bit sample value", [](XmModule& m) { m.instruments[0].sample.bits = 8; }},
      {"loop lies outside",
       [](XmModule& m) {
         // Start 2 plus length 2 reaches sample 4, past the three samples held.
         m.instruments[0].sample.loop = XmLoop::kForward;
         m.instruments[0].sample.loopStart = 2;
         m.instruments[0].sample.loopLength = 2;
       }},
      {"ticks must rise",
       [](XmModule& m) {
         // Two points at tick 0: the second does not come after the first.
         m.instruments[0].hasVolumeEnvelope = true;
         m.instruments[0].volumeEnvelope.points = {{0, 64}, {0, 32}};
       }},
      {"names a missing point",
       [](XmModule& m) {
         m.instruments[0].hasVolumeEnvelope = true;
         m.instruments[0].volumeEnvelope.points = {{0, 64}};
         // Index 1 with only point 0 present.
         m.instruments[0].volumeEnvelope.sustainPoint = 1;
       }},
  };
  // Each case starts from a fresh baseline, so exactly one fault is present and it must be named
  // by the validator's text, with the encoder producing no bytes at all.
  for (const auto& c : cases) {
    XmModule module = OneNoteModule();
    c.spoil(module);
    EXPECT_NE(ValidateXm(module).find(c.fault), std::string::npos) << c.fault << ": " << ValidateXm(module);
    EXPECT_TRUE(EncodeXm(module).empty()) << c.fault;
  }
  // An empty string is the validator's verdict for a module it accepts; the 8-bit case fails
  // because 300 and -200 do not fit in eight bits.
  EXPECT_EQ(ValidateXm(OneNoteModule()), "");
}

}  // namespace
