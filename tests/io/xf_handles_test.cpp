// Handles: the bounds of reading and seeking within one file (also inside an
// archive, where the stream runs on), the full table, and invalid handles.
#include <string>
#include <vector>

#include "io/xf.h"
#include "xf_test_support.h"

namespace {

// Checks, for a plain disk file and for an entry inside an archive, that reads and seeks stay
// within the file's ten bytes even where the archive's stream runs on into the next entry. It then
// checks the handle table and invalid handles without the parameter. The parameterized fixture
// builds the same content either way, so each parameterized test runs twice, named OnDisk and
// InArchive. XF_Open returns 0 on failure, and a failed read or seek leaves the position where it
// was.
class XfHandlesTest : public XfTest, public ::testing::WithParamInterface<bool> {
 protected:
  // "0123456789" as a disk file or inside an archive, followed there by more data.
  int OpenTenBytes() {
    // The archive puts a second entry straight after "a", so a read or seek that ignored the
    // entry's size would run into the X bytes instead of stopping at the end.
    if (GetParam()) {
      WriteArchive("res.vnt", {FileItem("a", "0123456789"), FileItem("b", "XXXXXXXXXX")});
    } else {
      dir_.Write("res/a", "0123456789");
    }
    return XF_Open("a");
  }
};

TEST_P(XfHandlesTest, ReadPastTheEndFailsAndKeepsThePosition) {
  const int handle = OpenTenBytes();
  ASSERT_NE(handle, 0);
  char buffer[16] = {};
  ASSERT_TRUE(XF_Seek(handle, 5));
  // Ten bytes from position 5 would need 15; the read fails whole and does not return the five
  // bytes that exist.
  EXPECT_FALSE(XF_Read(buffer, 10, handle));
  EXPECT_EQ(XF_Tell(handle), 5u);
  EXPECT_TRUE(XF_Read(buffer, 5, handle));
  EXPECT_EQ(std::string(buffer, 5), "56789");
  EXPECT_EQ(XF_Tell(handle), 10u);
  // At position 10 nothing is left, so a one-byte read fails and XF_GetChar reports -1.
  EXPECT_FALSE(XF_Read(buffer, 1, handle));
  EXPECT_EQ(XF_GetChar(handle), -1);
}

TEST_P(XfHandlesTest, ZeroByteReadFails) {
  const int handle = OpenTenBytes();
  char buffer[1];
  // A zero length and a null buffer are both refused, and neither moves the position.
  EXPECT_FALSE(XF_Read(buffer, 0, handle));
  EXPECT_FALSE(XF_Read(nullptr, 1, handle));
  EXPECT_EQ(XF_Tell(handle), 0u);
}

TEST_P(XfHandlesTest, SeekReachesExactlyTheSize) {
  const int handle = OpenTenBytes();
  EXPECT_TRUE(XF_Seek(handle, 10));
  EXPECT_EQ(XF_Tell(handle), 10u);
  // Position 10 is the end and is allowed; 11 lies past it and is refused without moving.
  EXPECT_FALSE(XF_Seek(handle, 11));
  EXPECT_EQ(XF_Tell(handle), 10u);
  EXPECT_TRUE(XF_Seek(handle, 3));
  EXPECT_EQ(XF_GetChar(handle), '3');
}

struct SeekEndCase {
  int32_t distance;
  bool succeeds;
  uint32_t position;
};

TEST_P(XfHandlesTest, SeekEndCountsBackFromTheSize) {
  const int handle = OpenTenBytes();
  ASSERT_TRUE(XF_Seek(handle, 4));
  // Each case is distance, success and the position after the call. SeekEnd(d) goes to 10 - d, so
  // 0 gives 10, 10 gives 0 and 3 gives 7. Distance 11 would give -1 and -1 would give 11, so both
  // are refused and the position stays at the 7 from the case before.
  const SeekEndCase cases[] = {{0, true, 10}, {10, true, 0}, {3, true, 7}, {11, false, 7}, {-1, false, 7}};
  for (const auto& c : cases) {
    EXPECT_EQ(XF_SeekEnd(handle, c.distance), c.succeeds) << c.distance;
    EXPECT_EQ(XF_Tell(handle), c.position) << c.distance;
  }
  EXPECT_EQ(XF_GetChar(handle), '7');
}

TEST_P(XfHandlesTest, StreamIsPositionedAtTheFilesData) {
  const int handle = OpenTenBytes();
  ASSERT_TRUE(XF_Seek(handle, 2));
  // The stream must stand at the file's own byte 2, even when the file is an entry inside the
  // archive.
  FILE* stream = XF_GetStream(handle);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(std::fgetc(stream), '2');
}

INSTANTIATE_TEST_SUITE_P(DiskAndArchive, XfHandlesTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InArchive" : "OnDisk"; });

using XfTableTest = XfTest;

TEST_F(XfTableTest, GetCharSignExtendsBytes) {
  // 0x80 reads back as -128, so the 0xFF byte reads as -1, the same value as the end of file. Only
  // XF_Tell reaching 3 shows that it was a byte.
  dir_.Write("res/bytes", std::vector<unsigned char>{0x41, 0x80, 0xFF});
  const int handle = XF_Open("bytes");
  EXPECT_EQ(XF_GetChar(handle), 0x41);
  EXPECT_EQ(XF_GetChar(handle), -128);
  EXPECT_EQ(XF_GetChar(handle), -1);
  EXPECT_EQ(XF_Tell(handle), 3u);
}

// Handles are numbered from 1, one per slot in order. With all 128 taken, XF_Open returns 0, and
// the freed slot 40 is the one handed out next.
TEST_F(XfTableTest, HandlesAreTakenInSlotOrderUpTo128) {
  dir_.Write("res/f", "f");
  std::vector<int> handles;
  for (int i = 0; i < 128; ++i) handles.push_back(XF_Open("f"));
  for (int i = 0; i < 128; ++i) EXPECT_EQ(handles[i], i + 1);
  EXPECT_EQ(XF_Open("f"), 0);
  EXPECT_TRUE(XF_Close(40));
  EXPECT_EQ(XF_Open("f"), 40);
}

TEST_F(XfTableTest, FailedOpenLeavesTheSlotFree) {
  dir_.Write("res/f", "f");
  // The failed open takes no slot, so the next open still gets handle 1.
  EXPECT_EQ(XF_Open("missing"), 0);
  EXPECT_EQ(XF_Open("f"), 1);
}

TEST_F(XfTableTest, InvalidOrClosedHandlesFailEverywhere) {
  dir_.Write("res/f", "abc");
  const int open = XF_Open("f");
  ASSERT_EQ(open, 1);
  const int closed = XF_Open("f");
  ASSERT_TRUE(XF_Close(closed));
  // 0 and -1 lie below the range, 129 and 200 lie above the 128 slots, and closed is a freed slot.
  // Every call fails with its empty result: false, 0, -1 or nullptr.
  for (int handle : {0, -1, 129, 200, closed}) {
    char buffer[1];
    EXPECT_FALSE(XF_Read(buffer, 1, handle)) << handle;
    EXPECT_FALSE(XF_Seek(handle, 0)) << handle;
    EXPECT_FALSE(XF_SeekEnd(handle, 0)) << handle;
    EXPECT_EQ(XF_Tell(handle), 0u) << handle;
    EXPECT_EQ(XF_GetChar(handle), -1) << handle;
    EXPECT_EQ(XF_GetStream(handle), nullptr) << handle;
    EXPECT_FALSE(XF_Close(handle)) << handle;
  }
  // None of those calls disturbed the open handle, which still reads from byte 0.
  EXPECT_EQ(XF_GetChar(open), 'a');
}

}  // namespace
