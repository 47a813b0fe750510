// The archive and music container formats as bytes written out by hand, field by
// field at the offsets the formats give them, rather than through our own format
// headers: XF must read them, and our writers must produce exactly them for the
// same content.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "io/xf.h"
#include "writers/pfarc_writer.h"
#include "writers/xda_writer.h"
#include "xf_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// `size` zero bytes with each field's bytes written from its offset on.
Bytes Layout(size_t size, std::initializer_list<std::pair<size_t, Bytes>> fields) {
  Bytes bytes(size, 0);
  for (const auto& [offset, value] : fields) {
    for (size_t i = 0; i < value.size(); ++i) bytes.at(offset + i) = value[i];
  }
  return bytes;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// "a.txt" holding "hi" and the folder "p" holding "x" ("X"), 259 bytes: the
// header, two directory entries, then the data in entry order; the nested
// archive of "p" starts at 162 and counts its offsets from there.
Bytes HandWrittenArchive() {
  constexpr size_t kNested = 162;
  return Layout(259, {
      {0, Text("XDA ")}, {4, {1}}, {5, {0}},
      {10, {32, 0, 0, 0}},                                 // directory offset
      {14, {2, 0, 0, 0}},                                  // entry count
      {32, Text("a.txt")},                                 // entry 0: name
      {32 + 44, {160, 0, 0, 0}},                           //   data offset
      {32 + 48, {2, 0, 0, 0}},                             //   data size
      {32 + 52, {0}},                                      //   flags: a file
      {96, Text("p")},                                     // entry 1: name
      {96 + 44, {kNested, 0, 0, 0}},                       //   data offset
      {96 + 48, {97, 0, 0, 0}},                            //   data size
      {96 + 52, {1}},                                      //   flags: an archive
      {160, Text("hi")},
      {kNested, Text("XDA ")}, {kNested + 4, {1}}, {kNested + 5, {0}},
      {kNested + 10, {32, 0, 0, 0}},
      {kNested + 14, {1, 0, 0, 0}},
      {kNested + 32, Text("x")},
      {kNested + 32 + 44, {96, 0, 0, 0}},
      {kNested + 32 + 48, {1, 0, 0, 0}},
      {kNested + 96, Text("X")},
  });
}

using HandWrittenArchiveTest = XfTest;

TEST_F(HandWrittenArchiveTest, XfReadsItsFilesAndNestedArchive) {
  dir_.Write("res.vnt", HandWrittenArchive());
  EXPECT_EQ(Content("a.txt"), "hi");
  EXPECT_EQ(Content("p\\x"), "X");
  EXPECT_EQ(Content("p\\X"), "X") << "names match regardless of case";
}

TEST(HandWrittenArchive, IsWhatTheWriterMakesOfTheSameFiles) {
  std::string error;
  const Bytes written = EncodeXda({FileItem("a.txt", "hi"), FolderItem("p", {FileItem("x", "X")})}, &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(written, HandWrittenArchive());
}

// "Vantaris" in a container: magic, unpacked size 8, packed size 16, then the
// zlib stream of "Vantaris" at level 9 (made with Python's zlib) with every
// byte XORed with 0xA5.
const Bytes kHandWrittenContainer = {
    'P',  'F',  'A',  'R',  'C',  '1',  8,    0,    0,    0,    16,   0,    0,    0,
    0xDD, 0x7F, 0xAE, 0xEE, 0x69, 0x8E, 0xEC, 0x89, 0x6F, 0x89, 0xA3, 0xA5, 0xAB, 0xF3, 0xA6, 0xEC,
};

TEST(HandWrittenContainer, UnpacksToItsModule) {
  Bytes module;
  std::string error;
  ASSERT_TRUE(DecodePfarc(kHandWrittenContainer, &module, &error)) << error;
  EXPECT_EQ(module, Text("Vantaris"));
}

TEST(HandWrittenContainer, IsWhatTheWriterMakesOfTheSameModule) {
  EXPECT_EQ(EncodePfarc(Text("Vantaris")), kHandWrittenContainer);
}

}  // namespace
