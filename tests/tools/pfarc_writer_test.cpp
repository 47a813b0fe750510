// "PFARC1" containers: the header and scrambling, the round trip, and the faults
// that unpacking reports.
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "io/little_endian.h"
#include "io/pfarc_format.h"
#include "writers/pfarc_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Five thousand bytes of a varied but repeatable pattern, so compression has real work and round
// trips can be compared exactly.
Bytes SomeModule() {
  Bytes module;
  for (int i = 0; i < 5000; ++i) module.push_back(static_cast<uint8_t>((i * 7) ^ (i >> 3)));
  return module;
}

TEST(PfarcWriterTest, HeaderHoldsMagicAndBothSizes) {
  const Bytes module = SomeModule();
  const Bytes container = EncodePfarc(module);
  EXPECT_EQ(std::string(container.begin(), container.begin() + 6), "PFARC1");
  // The unpacked size field holds the module's length; the packed size counts only the bytes after
  // the header.
  EXPECT_EQ(le::Read32(&container[pfarc::kUnpackedSizeField]), module.size());
  EXPECT_EQ(le::Read32(&container[pfarc::kPackedSizeField]), container.size() - pfarc::kHeaderSize);
}

TEST(PfarcWriterTest, PayloadIsAZlibStreamXoredWithA5) {
  const Bytes module = SomeModule();
  Bytes payload(EncodePfarc(module));
  payload.erase(payload.begin(), payload.begin() + pfarc::kHeaderSize);
  // Undoing the 0xA5 XOR must leave a plain zlib stream. uncompress gets the buffer capacity in
  // length, and the bytes it restores must equal the module.
  for (uint8_t& byte : payload) byte ^= 0xA5;
  Bytes restored(module.size());
  uLongf length = restored.size();
  ASSERT_EQ(uncompress(restored.data(), &length, payload.data(), payload.size()), Z_OK);
  EXPECT_EQ(restored, module);
}

TEST(PfarcWriterTest, UnpackGivesBackTheModule) {
  const Bytes module = SomeModule();
  Bytes restored;
  std::string error;
  ASSERT_TRUE(DecodePfarc(EncodePfarc(module), &restored, &error)) << error;
  EXPECT_EQ(restored, module);
}

TEST(PfarcWriterTest, UnpackReportsEachFault) {
  // Each case pairs an expected error substring with one change to a valid container. The changes
  // are: the magic's last character, a cut to 10 bytes, a dropped last byte, an unpacked size one
  // too large, and an unpacked size of 0xFFFFFFFF.
  const struct {
    const char* fault;
    void (*spoil)(Bytes&);
  } cases[] = {
      {"not a PFARC1 container", [](Bytes& c) { c[5] = '2'; }},
      {"not a PFARC1 container", [](Bytes& c) { c.resize(10); }},
      {"payload shorter", [](Bytes& c) { c.pop_back(); }},
      {"does not decompress to the unpacked size",
       [](Bytes& c) { le::Put32(&c[pfarc::kUnpackedSizeField], le::Read32(&c[pfarc::kUnpackedSizeField]) + 1); }},
      {"impossible", [](Bytes& c) { le::Put32(&c[pfarc::kUnpackedSizeField], 0xFFFFFFFF); }},
  };
  for (const auto& c : cases) {
    // A fresh valid container for each case, so one change never carries into the next.
    Bytes container = EncodePfarc(SomeModule());
    c.spoil(container);
    Bytes module;
    std::string error;
    EXPECT_FALSE(DecodePfarc(container, &module, &error)) << c.fault;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
}

}  // namespace
