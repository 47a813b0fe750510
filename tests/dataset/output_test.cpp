// What the generator writes: the expected files, the same bytes on every run, and
// an archive that gives, through XF, the same bytes as the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "generated_data.h"
#include "io/xf.h"
#include "support/test_files.h"

namespace {

// Every file the stages and the engine open, by its path under res/.
const std::vector<std::string> kExpectedFiles = {
    "3d/6scian2.3ds", "3d/makai.3ds", "3d/space_construct.3ds", "3d/styar.3ds",
    "auth/credit0-a.jpg", "auth/credit0.jpg", "auth/credit1-a.jpg", "auth/credit1.jpg",
    "auth/credit2-a.jpg", "auth/credit2.jpg", "auth/credit3-a.jpg", "auth/credit3.jpg",
    "auth/credit4-a.jpg", "auth/credit4.jpg",
    "back/greets_t.jpg", "back/lg_pic01.jpg", "back/lg_pic01_a.jpg", "back/pas_128.jpg",
    "back/tex1_256.jpg", "back/tex2_128.jpg", "back/tlo2_t.jpg",
    "circle.jpg", "circle_a.jpg", "darkdisc.jpg", "env1.jpg", "filter.pfarc",
    "g/1.jpg", "g/2.jpg", "g/3.jpg", "makai1.jpg", "makai2.jpg",
    "p/pict01_s.jpg", "p/pict01_t.jpg", "p/pict02_s.jpg", "p/pict02_t.jpg", "p/pict03_s.jpg", "p/pict03_t.jpg",
    "space.jpg", "styar.jpg", "vnt2_t.jpg", "vnt_logo.jpg",
};

// The XF name of a file: folders separated by backslashes, as the stages spell them.
std::string XfName(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::vector<unsigned char> ReadThroughXf(const std::string& name) {
  const int handle = XF_Open(name.c_str());
  if (handle == 0) return {};
  XF_SeekEnd(handle, 0);
  std::vector<unsigned char> bytes(XF_Tell(handle));
  XF_Seek(handle, 0);
  const bool read = bytes.empty() || XF_Read(bytes.data(), static_cast<uint32_t>(bytes.size()), handle);
  XF_Close(handle);
  return read ? bytes : std::vector<unsigned char>{};
}

TEST(GeneratedOutput, HoldsEveryFileOfTheShowWithArchiveAndContactSheet) {
  const auto& folder = GeneratedFolder();
  EXPECT_EQ(FilesUnder(folder / "res"), kExpectedFiles);
  EXPECT_GT(std::filesystem::file_size(folder / "res.vnt"), 0u);
  const std::vector<unsigned char> sheet = ReadFileBytes(folder / "res-contact.png");
  ASSERT_GE(sheet.size(), 8u);
  EXPECT_EQ(std::string(sheet.begin() + 1, sheet.begin() + 4), "PNG");
}

TEST(GeneratedOutput, TwoRunsWriteIdenticalBytes) {
  TempDir second;
  ASSERT_TRUE(RunGenerator(second.Path()));
  const auto& first = GeneratedFolder();
  ASSERT_EQ(FilesUnder(first), FilesUnder(second.Path()));
  for (const std::string& file : FilesUnder(first))
    EXPECT_TRUE(ReadFileBytes(first / file) == ReadFileBytes(second.Path() / file)) << file << " differs";
}

TEST(GeneratedOutput, ArchiveGivesTheFolderBytesThroughXf) {
  // Only the archive is there: every name is found inside res.vnt and its nested folders.
  TempDir work(true);
  std::filesystem::copy_file(GeneratedFolder() / "res.vnt", work.Path() / "res.vnt");
  XF_SetSearchPath("res");
  for (const std::string& file : kExpectedFiles) {
    const std::vector<unsigned char> expected = ReadFileBytes(GeneratedFolder() / "res" / file);
    ASSERT_FALSE(expected.empty()) << file;
    EXPECT_TRUE(ReadThroughXf(XfName(file)) == expected) << file;
  }
}

// An archive cut short by an interrupted copy: the entry the cut runs through is
// refused and named, once; every other file is still served whole.
TEST(GeneratedOutput, ArchiveCutInItsLastEntryServesEveryOtherFile) {
  // The data lie in name order, so the archive ends with the last name's bytes.
  const std::string last = "vnt_logo.jpg";
  const std::vector<unsigned char> whole = ReadFileBytes(GeneratedFolder() / "res.vnt");
  const std::vector<unsigned char> lastBytes = ReadFileBytes(GeneratedFolder() / "res" / last);
  ASSERT_GT(lastBytes.size(), 2u);
  ASSERT_TRUE(std::equal(lastBytes.rbegin(), lastBytes.rend(), whole.rbegin())) << last << " is not last";
  TempDir work(true);
  work.Write("res.vnt", std::vector<unsigned char>(whole.begin(), whole.end() - lastBytes.size() / 2));
  XF_SetSearchPath("res");

  testing::internal::CaptureStderr();
  for (const std::string& file : kExpectedFiles) {
    if (file == last) continue;
    EXPECT_TRUE(ReadThroughXf(XfName(file)) == ReadFileBytes(GeneratedFolder() / "res" / file)) << file;
  }
  EXPECT_TRUE(ReadThroughXf(last).empty());
  EXPECT_TRUE(ReadThroughXf(last).empty());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "res.vnt: entry \"vnt_logo.jpg\" runs past the end of the file\n");
}

TEST(GeneratedOutput, FolderIsReadThroughXfByTheStagesNames) {
  XF_SetSearchPath((GeneratedFolder() / "res").c_str());
  for (const std::string& file : kExpectedFiles)
    EXPECT_TRUE(ReadThroughXf(XfName(file)) == ReadFileBytes(GeneratedFolder() / "res" / file)) << file;
}

}  // namespace
