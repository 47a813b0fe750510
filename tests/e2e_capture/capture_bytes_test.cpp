// Speed work must not change what the show draws: a short capture of the whole
// show by the real program (160 x 120, 10 pictures a second) has exactly the
// pixels it had before, checked as one FNV-1a digest of the pictures of every
// ten music orders. The digests were taken from the program as it was before
// the loader, the stages and the read-back were made faster.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>

#include "capture_run.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

const FrameRate kRate{10, 1};
constexpr int kOrdersPerDigest = 10;

// Digest of the pictures of orders 10 k to 10 k + 9, by k.
const std::map<int, uint64_t> kDigestsBefore = {
    {0, 0x8C202FEEB7FDE35Cull}, {1, 0xE8837BB6BAC0682Cull}, {2, 0xBE2FEB2AC0088350ull},
    {3, 0x2AA9528E2AFDFE2Full}, {4, 0xBC4FFBBE6D9501C9ull}, {5, 0xA3359507CEBE9C52ull},
};

constexpr uint64_t kFnvOffset = 0xCBF29CE484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001B3ull;

uint64_t Fold(uint64_t digest, const std::vector<uint8_t>& bytes) {
  for (uint8_t byte : bytes) digest = (digest ^ byte) * kFnvPrime;
  return digest;
}

std::string PictureName(size_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "frame%06zu.png", index);
  return name;
}

TEST(CapturedBytes, EveryPictureIsTheSameAsBefore) {
  const TempDir scratch;
  const fs::path folder = scratch.Path() / "short";
  const ProgramRun run = RunProgram({VANTARIS_PROGRAM, "-rootpath", VANTARIS_DATA, "-capture", folder.string(),
                                     "-mode", "160x120", "-fps", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const TuneTimeline timeline = TimelineOf(VANTARIS_DATA, kRate);
  ASSERT_FALSE(timeline.orders.empty());

  std::map<int, uint64_t> digests;
  for (size_t index = 0; index < timeline.orders.size(); ++index) {
    const Picture picture = ReadPng(folder / PictureName(index));
    ASSERT_FALSE(picture.Empty()) << PictureName(index);
    const int group = timeline.orders[index] / kOrdersPerDigest;
    const auto [at, added] = digests.try_emplace(group, kFnvOffset);
    at->second = Fold(at->second, picture.rgb);
  }
  EXPECT_EQ(digests, kDigestsBefore);
}

}  // namespace
