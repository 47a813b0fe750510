// The show within a ceiling on its memory: a whole-show capture, and a short one
// reading a picture whose frame header claims 65500 x 65500 pixels, run under
// `ulimit -v` set to what the show needs plus a margin. Without the loader's
// limits that picture alone asked for about 13 GB.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "capture_run.h"
#include "support/test_files.h"
#include "writers/jpeg_writer.h"

namespace fs = std::filesystem;

namespace {

// What the show needs: the largest VmPeak of a whole-show capture at 160x120
// and 5 pictures a second with the system's renderer, read from /proc while it
// ran (December 2026): 650 MB. Mesa's llvmpipe reserves address space for a
// thread per core, so the runs here keep it at the two threads it was measured
// with. The ceiling leaves 1 GB above it.
constexpr long kNeededMb = 650;
constexpr long kCeilingKb = (kNeededMb + 1024) * 1024;

const FrameRate kRate{5, 1};

// `arguments` run as the program under the ceiling.
std::vector<std::string> UnderTheCeiling(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {"/bin/sh", "-c", "ulimit -v " + std::to_string(kCeilingKb) + " && LP_NUM_THREADS=2 exec \"$0\" \"$@\""};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

std::vector<std::string> Capture(const std::string& rootPath, const fs::path& out,
                                 const std::vector<std::string>& more = {}) {
  std::vector<std::string> command = {VANTARIS_PROGRAM, "-rootpath", rootPath, "-capture", out.string(),
                                      "-mode", "160x120", "-fps", "5"};
  command.insert(command.end(), more.begin(), more.end());
  return command;
}

int64_t CountPictures(const fs::path& folder) {
  return std::count_if(fs::directory_iterator(folder), fs::directory_iterator(),
                       [](const fs::directory_entry& entry) { return entry.path().extension() == ".png"; });
}

TEST(MemoryCeiling, TheWholeShowIsCapturedWithinIt) {
  const TempDir scratch;
  const fs::path out = scratch.Path() / "show";
  const ProgramRun run = RunProgram(UnderTheCeiling(Capture(VANTARIS_DATA, out)));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(CountPictures(out), static_cast<int64_t>(TimelineOf(VANTARIS_DATA, kRate).orders.size()));
}

// The picture is found first on the search path; the show goes on without it.
TEST(MemoryCeiling, APictureClaimingGiantSizesIsNamedAndTheShowGoesOn) {
  const TempDir scratch;
  std::vector<uint8_t> pixels(48 * 32 * 3, 128);
  std::vector<uint8_t> picture = EncodeJpeg(pixels.data(), 48, 32, 3);
  ASSERT_TRUE(ForgeFrameSize(&picture, 65500, 65500));
  scratch.Write("forged/back/tlo2_t.jpg", picture);
  const fs::path out = scratch.Path() / "show";
  const std::string rootPath = (scratch.Path() / "forged").string() + ";" + VANTARIS_DATA;
  const ProgramRun run = RunProgram(UnderTheCeiling(Capture(rootPath, out, {"-from", "54"})));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("back\\tlo2_t.jpg: 65500x65500 pixels is larger than any texture\n"), std::string::npos)
      << run.output;
  EXPECT_GT(CountPictures(out), 0);
}

}  // namespace
