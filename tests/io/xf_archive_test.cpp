// Archives that XF refuses: wrong magic or version, and hostile ones whose
// directory lies outside the archive; and entries it refuses when they are
// opened, whose data lie outside their archive or which nest into themselves,
// while the archive's other entries stay usable. Each case patches one field of
// a good archive made by the xda writer. What is refused is named on standard
// error with what is wrong with it, once.
#include <functional>
#include <string>
#include <vector>

#include "io/little_endian.h"
#include "io/xda_format.h"
#include "io/xf.h"
#include "xf_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Patch {
  const char* what;
  std::function<void(Bytes&)> apply;
  const char* says;  // the line on standard error
};

constexpr size_t kFirstEntry = xda::kHeaderSize;

void Put32(Bytes& bytes, size_t at, uint32_t value) { le::Put32(bytes.data() + at, value); }
uint32_t Size(const Bytes& bytes) { return static_cast<uint32_t>(bytes.size()); }

constexpr char kNotAnArchive[] = "res.vnt: not an \"XDA \" archive of version 1.0 (wrong magic or version)";
constexpr char kDirectoryPastTheEnd[] = "res.vnt: the directory runs past the end of the file";
constexpr char kEntryPastTheEnd[] = "res.vnt: entry \"f\" runs past the end of the file";

const Patch kRefusedTopLevel[] = {
    {"magic", [](Bytes& b) { b[3] = '!'; }, kNotAnArchive},
    {"major version 2", [](Bytes& b) { b[xda::kMajorOffset] = 2; }, kNotAnArchive},
    {"minor version 1", [](Bytes& b) { b[xda::kMinorOffset] = 1; }, kNotAnArchive},
    {"truncated header", [](Bytes& b) { b.resize(20); }, "res.vnt: cut short inside the archive header"},
    {"directory past the end", [](Bytes& b) { Put32(b, xda::kDirectoryOffsetField, Size(b)); },
     kDirectoryPastTheEnd},
    {"directory across the end", [](Bytes& b) { Put32(b, xda::kDirectoryOffsetField, Size(b) - 10); },
     kDirectoryPastTheEnd},
    {"huge entry count", [](Bytes& b) { Put32(b, xda::kEntryCountField, 0xFFFFFFFFu); }, kDirectoryPastTheEnd},
    {"one entry too many", [](Bytes& b) { Put32(b, xda::kEntryCountField, 2); }, kDirectoryPastTheEnd},
    {"entry past the end", [](Bytes& b) { Put32(b, kFirstEntry + xda::kEntryDataOffsetField, Size(b)); },
     kEntryPastTheEnd},
    {"entry one byte too long", [](Bytes& b) { Put32(b, kFirstEntry + xda::kEntryDataSizeField, 6); },
     kEntryPastTheEnd},
    {"entry wrapping around",
     [](Bytes& b) {
       Put32(b, kFirstEntry + xda::kEntryDataOffsetField, 0xFFFFFFFFu);
       Put32(b, kFirstEntry + xda::kEntryDataSizeField, 2);
     },
     kEntryPastTheEnd},
};

std::string PatchName(const ::testing::TestParamInfo<Patch>& info) {
  std::string name = info.param.what;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// Standard error while `open` runs.
std::string StderrOf(const std::function<void()>& open) {
  testing::internal::CaptureStderr();
  open();
  return testing::internal::GetCapturedStderr();
}

class XfRefusedArchiveTest : public XfTest, public ::testing::WithParamInterface<Patch> {};

TEST_P(XfRefusedArchiveTest, EntryIsNotFound) {
  Bytes bytes = ArchiveBytes({FileItem("f", "hello")});
  GetParam().apply(bytes);
  dir_.Write("res.vnt", bytes);
  EXPECT_EQ(Content("f"), "<none>");
}

TEST_P(XfRefusedArchiveTest, SaysOnceWhichFileAndWhatIsWrong) {
  Bytes bytes = ArchiveBytes({FileItem("f", "hello")});
  GetParam().apply(bytes);
  dir_.Write("res.vnt", bytes);
  const std::string said = StderrOf([this] {
    Content("f");
    Content("f");  // tried again, not told again
  });
  EXPECT_EQ(said, std::string(GetParam().says) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Patches, XfRefusedArchiveTest, ::testing::ValuesIn(kRefusedTopLevel),
                         PatchName);

// The damaged entry "f" is refused; "g", whose data lie after it, is served.
class XfDamagedEntryTest : public XfTest, public ::testing::WithParamInterface<Patch> {};

TEST_P(XfDamagedEntryTest, CostsOnlyItself) {
  Bytes bytes = ArchiveBytes({FileItem("f", "hello"), FileItem("g", "world")});
  GetParam().apply(bytes);
  dir_.Write("res.vnt", bytes);
  const std::string said = StderrOf([this] {
    EXPECT_EQ(Content("f"), "<none>");
    EXPECT_EQ(Content("g"), "world");
    EXPECT_EQ(Content("f"), "<none>");
  });
  EXPECT_EQ(said, std::string(GetParam().says) + "\n");
}

const Patch kDamagedEntries[] = {
    {"data at the end", [](Bytes& b) { Put32(b, kFirstEntry + xda::kEntryDataOffsetField, Size(b)); },
     kEntryPastTheEnd},
    {"data one byte past the end",
     [](Bytes& b) { Put32(b, kFirstEntry + xda::kEntryDataSizeField, Size(b) - le::Read32(b.data() + kFirstEntry + xda::kEntryDataOffsetField) + 1); },
     kEntryPastTheEnd},
    {"offset wrapping around",
     [](Bytes& b) {
       Put32(b, kFirstEntry + xda::kEntryDataOffsetField, 0xFFFFFFFFu);
       Put32(b, kFirstEntry + xda::kEntryDataSizeField, 2);
     },
     kEntryPastTheEnd},
};

INSTANTIATE_TEST_SUITE_P(Patches, XfDamagedEntryTest, ::testing::ValuesIn(kDamagedEntries),
                         PatchName);

using XfArchiveTest = XfTest;

TEST_F(XfArchiveTest, UnpatchedArchiveOpens) {
  WriteArchive("res.vnt", {FileItem("f", "hello")});
  EXPECT_EQ(Content("f"), "hello");
}

TEST_F(XfArchiveTest, EmptyArchiveHoldsNothing) {
  WriteArchive("res.vnt", {});
  EXPECT_EQ(Content("f"), "<none>");
}

// Archive with a nested "p" holding "f", and a file "z" after it; "p" starts
// right after the top level's two directory entries.
Bytes NestedThenFile() { return ArchiveBytes({FolderItem("p", {FileItem("f", "x")}), FileItem("z", "after")}); }
constexpr size_t kNestedStart = xda::kHeaderSize + 2 * xda::kEntrySize;
constexpr uint32_t kNestedSize = xda::kHeaderSize + xda::kEntrySize + 1;

TEST_F(XfArchiveTest, NestedArchiveThatContainsItselfIsRefusedAndItsSiblingsServe) {
  Bytes bytes = NestedThenFile();
  Put32(bytes, kFirstEntry + xda::kEntryDataOffsetField, 0);
  Put32(bytes, kFirstEntry + xda::kEntryDataSizeField, Size(bytes));
  dir_.Write("res.vnt", bytes);
  const std::string said = StderrOf([this] {
    EXPECT_EQ(Content("p\\p\\p\\p"), "<none>");
    EXPECT_EQ(Content("p\\f"), "<none>");
    EXPECT_EQ(Content("z"), "after");
  });
  EXPECT_EQ(said, "res.vnt: entry \"p\" nests into itself\n");
}

TEST_F(XfArchiveTest, NestedDirectoryOutsideTheNestedArchiveIsRefused) {
  Bytes bytes = NestedThenFile();
  // Still inside the file, but past the nested archive's own end.
  Put32(bytes, kNestedStart + xda::kDirectoryOffsetField, kNestedSize);
  dir_.Write("res.vnt", bytes);
  const std::string said = StderrOf([this] {
    EXPECT_EQ(Content("p\\f"), "<none>");
    EXPECT_EQ(Content("z"), "after");
  });
  EXPECT_EQ(said, "res.vnt: the directory runs past the end of \"p\"\n");
}

TEST_F(XfArchiveTest, NestedEntryCannotReachPastItsArchive) {
  Bytes bytes = NestedThenFile();
  Put32(bytes, kNestedStart + xda::kHeaderSize + xda::kEntryDataSizeField, 5);
  dir_.Write("res.vnt", bytes);
  EXPECT_EQ(StderrOf([this] {
              EXPECT_EQ(Content("p\\f"), "<none>");
              EXPECT_EQ(Content("z"), "after");
            }),
            "res.vnt: entry \"p/f\" runs past the end of \"p\"\n");
}

// What a user gets from an archive that a copy cut short: the entries the cut
// runs through are refused and named when they are opened, every entry before
// the cut is served. The data lie in name order: "a" at 288-388, the nested "b"
// at 388-485, "d" at 485-885 and "e" at 885-985.
struct CutCase {
  uint32_t cutAt;
  std::vector<std::string> served;  // what "a", "b\\c", "d" and "e" give
  const char* says;                 // on standard error, opening each twice
};

TEST_F(XfArchiveTest, ArchiveCutShortServesEveryEntryBeforeTheCut) {
  const std::string a(100, 'a'), d(400, 'd'), e(100, 'e');
  const Bytes whole = ArchiveBytes({FileItem("a", a), FolderItem("b", {FileItem("c", "c")}), FileItem("d", d),
                                    FileItem("e", e)});
  ASSERT_EQ(whole.size(), 985u);
  const CutCase cases[] = {
      {935, {a, "c", d, "<none>"}, "res.vnt: entry \"e\" runs past the end of the file\n"},
      {440,
       {a, "<none>", "<none>", "<none>"},
       "res.vnt: entry \"b\" runs past the end of the file\n"
       "res.vnt: entry \"d\" runs past the end of the file\n"
       "res.vnt: entry \"e\" runs past the end of the file\n"},
  };
  const std::vector<std::string> names = {"a", "b\\c", "d", "e"};
  for (const CutCase& cut : cases) {
    SCOPED_TRACE(cut.cutAt);
    XF_Shutdown();
    XF_SetSearchPath("res");
    dir_.Write("res.vnt", Bytes(whole.begin(), whole.begin() + cut.cutAt));
    std::vector<std::string> served;
    const std::string said = StderrOf([&] {
      for (const std::string& name : names) served.push_back(Content(name));
      for (const std::string& name : names) Content(name);  // tried again, not told again
    });
    EXPECT_EQ(served, cut.served);
    EXPECT_EQ(said, cut.says);
  }
}

TEST_F(XfArchiveTest, FileEntryIsNotOpenedAsNestedArchive) {
  const Bytes nested = ArchiveBytes({FileItem("f", "x")});
  WriteArchive("res.vnt", {XdaItem{"p", false, nested, {}}});
  EXPECT_EQ(Content("p\\f"), "<none>");
}

// Two entries naming the same nested archive would read its directory twice,
// and 256 of them a directory of nearly the file's size each: the directories
// read from one file may not add up to more than the file.
TEST_F(XfArchiveTest, DirectoriesReadFromOneFileNeverOutgrowIt) {
  std::vector<XdaItem> many;
  for (int i = 0; i < 20; ++i) many.push_back(FileItem("f" + std::to_string(i), "x"));
  Bytes bytes = ArchiveBytes({FolderItem("p", many), FolderItem("q", {FileItem("f0", "q")})});
  constexpr size_t kSecondEntry = kFirstEntry + xda::kEntrySize;
  for (const size_t field : {xda::kEntryDataOffsetField, xda::kEntryDataSizeField}) {
    Put32(bytes, kSecondEntry + field, le::Read32(bytes.data() + kFirstEntry + field));
  }
  dir_.Write("res.vnt", bytes);
  const std::string said = StderrOf([this] {
    EXPECT_EQ(Content("p\\f0"), "x");
    EXPECT_EQ(Content("q\\f0"), "<none>");
    EXPECT_EQ(Content("p\\f19"), "x") << "the archive read first stays usable";
  });
  EXPECT_EQ(said, "res.vnt: entry \"q\": its directory overlaps another one of the file\n");
}

TEST_F(XfArchiveTest, At256ArchivesTheTableIsFull) {
  for (int i = 0; i <= 256; ++i) WriteArchive("a" + std::to_string(i) + ".vnt", {FileItem("f", "x")});
  for (int i = 0; i < 256; ++i) {
    const int handle = XF_OpenPath(("a" + std::to_string(i) + "\\f").c_str());
    ASSERT_NE(handle, 0) << i;
    XF_Close(handle);
  }
  EXPECT_EQ(XF_OpenPath("a256\\f"), 0);
  EXPECT_NE(XF_OpenPath("a3\\f"), 0) << "archives already read stay usable";
}

}  // namespace

// The show reads its data again when asked: an archive rewritten since it was
// first read (its entries moved) is read afresh once XF forgets what it read.
TEST_F(XfArchiveTest, ForgettingReadsARewrittenArchiveAfresh) {
  WriteArchive("res.vnt", {FileItem("f", "hello")});
  ASSERT_EQ(Content("f"), "hello");
  WriteArchive("res.vnt", {FileItem("before", "a longer entry that moves f along"), FileItem("f", "world")});
  EXPECT_NE(Content("f"), "world") << "read without a reason to read the archive again";
  XF_ForgetArchives();
  EXPECT_EQ(Content("f"), "world");
  EXPECT_EQ(Content("before"), "a longer entry that moves f along");
}

TEST_F(XfArchiveTest, ForgettingTellsADamagedArchiveAgain) {
  Bytes bytes = ArchiveBytes({FileItem("f", "hello"), FileItem("g", "world")});
  bytes.resize(bytes.size() - 3);
  dir_.Write("res.vnt", bytes);
  const auto opening = [] { Content("g"); };  // the entry cut short
  const std::string first = StderrOf(opening);
  EXPECT_NE(first.find("res.vnt"), std::string::npos) << first;
  EXPECT_EQ(StderrOf(opening), "") << "told once while it stays the same";
  XF_ForgetArchives();
  EXPECT_EQ(StderrOf(opening), first);
}
