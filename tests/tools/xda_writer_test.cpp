// Building and taking apart "XDA " archives: deterministic layout, round trips
// through memory and folders, the names refused, and hostile archives refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/little_endian.h"
#include "io/xda_format.h"
#include "support/test_files.h"
#include "writers/xda_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A file item: its content as bytes and no children.
XdaItem File(const std::string& name, const std::string& content) {
  return XdaItem{name, false, Bytes(content.begin(), content.end()), {}};
}

// A folder item: no data of its own, only its children.
XdaItem Folder(const std::string& name, std::vector<XdaItem> children) {
  return XdaItem{name, true, {}, std::move(children)};
}

// Encodes items that should be accepted; a non-empty error is recorded as a failure, but the bytes
// are still returned.
Bytes Encode(const std::vector<XdaItem>& items) {
  std::string error;
  Bytes bytes = EncodeXda(items, &error);
  EXPECT_EQ(error, "");
  return bytes;
}

// "name:content" for files and "name/[...]" for folders, in order.
std::string Describe(const std::vector<XdaItem>& items) {
  std::string text;
  for (const XdaItem& item : items) {
    // Folders recurse into their children, and every item, the last one too, is followed by a
    // space, so a nested list ends in " ]".
    text += item.isFolder ? item.name + "/[" + Describe(item.children) + "]"
                          : item.name + ":" + std::string(item.data.begin(), item.data.end());
    text += ' ';
  }
  return text;
}

TEST(XdaWriterTest, LayoutIsHeaderDirectoryThenDataInNameOrder) {
  // Given b before a, the directory lists a first and a's byte precedes b's two, so the data area
  // reads ABB. The size is the header, two entries and 3 data bytes.
  const Bytes bytes = Encode({File("b", "BB"), File("a", "A")});
  ASSERT_EQ(bytes.size(), xda::kHeaderSize + 2 * xda::kEntrySize + 3);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "XDA ");
  EXPECT_EQ(bytes[xda::kMajorOffset], 1);
  EXPECT_EQ(bytes[xda::kMinorOffset], 0);
  EXPECT_EQ(le::Read32(&bytes[xda::kDirectoryOffsetField]), xda::kHeaderSize);
  EXPECT_EQ(le::Read32(&bytes[xda::kEntryCountField]), 2u);
  const uint8_t* first = &bytes[xda::kHeaderSize];
  EXPECT_STREQ(reinterpret_cast<const char*>(first), "a");
  // The data area begins right after the directory.
  EXPECT_EQ(le::Read32(first + xda::kEntryDataOffsetField), xda::kHeaderSize + 2 * xda::kEntrySize);
  EXPECT_EQ(le::Read32(first + xda::kEntryDataSizeField), 1u);
  EXPECT_EQ(std::string(bytes.end() - 3, bytes.end()), "ABB");
}

TEST(XdaWriterTest, FolderBecomesNestedArchiveWithFlagBit0) {
  const Bytes bytes = Encode({Folder("p", {File("x", "X")})});
  const uint8_t* entry = &bytes[xda::kHeaderSize];
  EXPECT_EQ(entry[xda::kEntryFlagsField], xda::kArchiveFlag);
  const uint32_t offset = le::Read32(entry + xda::kEntryDataOffsetField);
  EXPECT_EQ(std::string(bytes.begin() + offset, bytes.begin() + offset + 4), "XDA ");
  // The nested archive counts one header, one entry and the single byte X.
  EXPECT_EQ(le::Read32(entry + xda::kEntryDataSizeField), xda::kHeaderSize + xda::kEntrySize + 1);
}

TEST(XdaWriterTest, SameItemsInAnyOrderGiveTheSameBytes) {
  const Bytes one = Encode({File("z", "1"), Folder("m", {File("b", "2"), File("a", "3")}), File("c", "")});
  const Bytes two = Encode({Folder("m", {File("a", "3"), File("b", "2")}), File("c", ""), File("z", "1")});
  // Each level is sorted by name before writing, so input order, even inside folders, does not
  // change the bytes.
  EXPECT_EQ(one, two);
}

TEST(XdaWriterTest, DecodeGivesBackTheSortedTree) {
  const Bytes bytes = Encode({File("z", "1"), Folder("m", {Folder("n", {File("deep", "4")}), File("a", "3")})});
  std::vector<XdaItem> items;
  std::string error;
  ASSERT_TRUE(DecodeXda(bytes, &items, &error)) << error;
  // m comes before z, and inside m, a comes before n.
  EXPECT_EQ(Describe(items), "m/[a:3 n/[deep:4 ] ] z:1 ");
}

TEST(XdaWriterTest, NamesTheReaderCouldNotFindAreRefused) {
  // Each case must give no bytes and an error containing the fault. The cases are a 44-byte name,
  // an empty name, a name holding a backslash, two names equal but for case, and an over-long name
  // inside folder p, which is reported with its full path.
  const struct {
    std::vector<XdaItem> items;
    const char* fault;
  } cases[] = {
      {{File(std::string(44, 'n'), "")}, "longer than 43 bytes"},
      {{File("", "")}, "empty name"},
      {{File("a\\b", "")}, "holds"},
      {{File("Same", ""), File("sAME", "")}, "differ only in case"},
      {{Folder("p", {File(std::string(50, 'q'), "")})}, "p/qqq"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_TRUE(EncodeXda(c.items, &error).empty());
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
  std::string error;
  // 43 bytes is the longest name accepted, so the 44-byte case above is the first length refused.
  EXPECT_FALSE(EncodeXda({File(std::string(43, 'n'), "ok")}, &error).empty()) << error;
}

TEST(XdaWriterTest, DecodeRefusesWhatTheReaderRefuses) {
  const Bytes good = Encode({Folder("p", {File("x", "X")})});
  // Each patch breaks one rule in a valid archive with a nested folder. They set minor version 1,
  // an entry count of 0xFFFFFFFF, a data size of 1000 running past the end, and a nested archive
  // offset of 0, pointing back at the parent's start.
  const struct {
    const char* what;
    size_t at;
    uint32_t value;
  } patches[] = {
      {"minor version", 4, 0x00000101},
      {"huge entry count", xda::kEntryCountField, 0xFFFFFFFF},
      {"entry past the end", xda::kHeaderSize + xda::kEntryDataSizeField, 1000},
      {"nested archive at its parent's start", xda::kHeaderSize + xda::kEntryDataOffsetField, 0},
  };
  for (const auto& patch : patches) {
    Bytes bytes = good;
    // The minor version is a single byte, so that case sets the byte directly instead of writing
    // 32 bits.
    if (patch.at == 4) {
      bytes[xda::kMinorOffset] = 1;
    } else {
      le::Put32(&bytes[patch.at], patch.value);
    }
    std::vector<XdaItem> items;
    std::string error;
    EXPECT_FALSE(DecodeXda(bytes, &items, &error)) << patch.what;
    // Every refusal must also come with an error message.
    EXPECT_FALSE(error.empty()) << patch.what;
  }
}

// Two folder entries on the same nested archive, whose directory is more than
// half the file: read twice, the directories would outgrow the file, as XF says.
TEST(XdaWriterTest, DecodeRefusesDirectoriesThatOverlap) {
  std::vector<XdaItem> many;
  for (int i = 0; i < 20; ++i) many.push_back(File("f" + std::to_string(i), "x"));
  Bytes bytes = Encode({Folder("p", many), Folder("q", {File("f0", "q")})});
  std::vector<XdaItem> items;
  std::string error;
  // Unpatched, the archive decodes, so the failure below comes from the patch.
  ASSERT_TRUE(DecodeXda(bytes, &items, &error)) << error;
  constexpr size_t kFirst = xda::kHeaderSize;
  constexpr size_t kSecond = kFirst + xda::kEntrySize;
  // Copies p's data offset and size into q's entry, which follows p in the sorted directory, so
  // both folder entries point at p's nested archive.
  for (const size_t field : {xda::kEntryDataOffsetField, xda::kEntryDataSizeField}) {
    le::Put32(&bytes[kSecond + field], le::Read32(&bytes[kFirst + field]));
  }
  EXPECT_FALSE(DecodeXda(bytes, &items, &error));
  EXPECT_EQ(error, "nested archive q: directory overlapping another one");
}

TEST(XdaWriterTest, FolderRoundTripKeepsEveryFile) {
  // Round trip: folder to items, items to bytes, bytes back to items, and items to a new folder;
  // each file must come back byte for byte.
  TempDir source;
  source.Write("a.txt", "alpha");
  source.Write("p/pict01_t.jpg", std::vector<unsigned char>{0xFF, 0xD8, 0x00, 0x01});
  source.Write("p/q/deep.3ds", "mesh");
  std::vector<XdaItem> items;
  std::string error;
  ASSERT_TRUE(ReadXdaFolder(source.Path(), &items, &error)) << error;
  const Bytes bytes = Encode(items);

  std::vector<XdaItem> decoded;
  ASSERT_TRUE(DecodeXda(bytes, &decoded, &error)) << error;
  TempDir target;
  ASSERT_TRUE(WriteXdaFolder(target.Path() / "out", decoded, &error)) << error;
  EXPECT_EQ(ReadFileBytes(target.Path() / "out/a.txt"), ReadFileBytes(source.Path() / "a.txt"));
  EXPECT_EQ(ReadFileBytes(target.Path() / "out/p/pict01_t.jpg"), ReadFileBytes(source.Path() / "p/pict01_t.jpg"));
  EXPECT_EQ(ReadFileBytes(target.Path() / "out/p/q/deep.3ds"), ReadFileBytes(source.Path() / "p/q/deep.3ds"));

  std::vector<XdaItem> again;
  ASSERT_TRUE(ReadXdaFolder(target.Path() / "out", &again, &error)) << error;
  // Reading the written folder again must encode to the very same bytes.
  EXPECT_EQ(Encode(again), bytes);
}

TEST(XdaWriterTest, ExtractRefusesNamesThatLeaveTheFolder) {
  TempDir target;
  // Each name would resolve to the parent folder, the current folder, or a subfolder, since "a/b"
  // holds a slash.
  for (const char* name : {"..", ".", "a/b"}) {
    std::string error;
    EXPECT_FALSE(WriteXdaFolder(target.Path() / "out", {Folder("ok", {File(name, "x")})}, &error)) << name;
    EXPECT_NE(error.find("unsafe entry name"), std::string::npos) << error;
  }
  EXPECT_FALSE(std::filesystem::exists(target.Path() / "out")) << "nothing is written before the check";
}

TEST(XdaWriterTest, MissingFolderIsAnError) {
  std::vector<XdaItem> items;
  std::string error;
  // A folder that does not exist fails, and the error names its path.
  EXPECT_FALSE(ReadXdaFolder("/no/such/folder/anywhere", &items, &error));
  EXPECT_NE(error.find("/no/such/folder/anywhere"), std::string::npos) << error;
}

}  // namespace
