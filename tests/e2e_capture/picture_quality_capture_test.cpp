// Captures of the last orders at 160 x 120 and 5 pictures a second: without
// -aa/-aniso every picture is what the show always drew (a digest of the
// pictures' pixels taken before the options existed); with -aa 4 two runs give
// the same bytes, and the pictures differ from the plain ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "capture_run.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFromOrder = "54";
// FNV-1a over the RGB pixels of every picture in order, of the capture
// "-mode 160x120 -fps 5 -from 54" as the show drew it before -aa and -aniso.
constexpr uint64_t kPlainPixelsDigest = 0x399cfda8006faba0ull;
constexpr int64_t kPlainPictures = 30;

std::vector<std::string> ShortCapture(const fs::path& out, const std::vector<std::string>& more = {}) {
  std::vector<std::string> command = {VANTARIS_PROGRAM, "-rootpath", VANTARIS_DATA, "-capture", out.string(),
                                      "-mode", "160x120", "-fps", "5", "-from", kFromOrder};
  command.insert(command.end(), more.begin(), more.end());
  return command;
}

std::vector<fs::path> PicturesIn(const fs::path& folder) {
  std::vector<fs::path> pictures;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".png") pictures.push_back(entry.path());
  }
  std::sort(pictures.begin(), pictures.end());
  return pictures;
}

uint64_t PixelsDigest(const std::vector<fs::path>& pictures) {
  uint64_t digest = 14695981039346656037ull;
  for (const fs::path& path : pictures) {
    for (const uint8_t byte : ReadPng(path).rgb) digest = (digest ^ byte) * 1099511628211ull;
  }
  return digest;
}

TEST(PictureQualityCapture, WithoutTheOptionsThePicturesAreAsBefore) {
  TempDir scratch;
  const ProgramRun run = RunProgram(ShortCapture(scratch.Path() / "plain"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<fs::path> pictures = PicturesIn(scratch.Path() / "plain");
  EXPECT_EQ(static_cast<int64_t>(pictures.size()), kPlainPictures);
  EXPECT_EQ(PixelsDigest(pictures), kPlainPixelsDigest);
}

TEST(PictureQualityCapture, AntialiasedCapturesAreRepeatableAndSmoothed) {
  TempDir scratch;
  const ProgramRun first = RunProgram(ShortCapture(scratch.Path() / "first", {"-aa", "4"}));
  const ProgramRun second = RunProgram(ShortCapture(scratch.Path() / "second", {"-aa", "4"}));
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_EQ(second.exitCode, 0) << second.output;
  const std::vector<fs::path> pictures = PicturesIn(scratch.Path() / "first");
  ASSERT_EQ(static_cast<int64_t>(pictures.size()), kPlainPictures);
  int64_t differing = 0;
  for (const fs::path& path : pictures) {
    if (ReadFileBytes(path) != ReadFileBytes(scratch.Path() / "second" / path.filename())) ++differing;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_NE(PixelsDigest(pictures), kPlainPixelsDigest);
}

}  // namespace
