// The program's answers to captures that cannot be made as asked (a name that is
// neither a folder nor a video, no ffmpeg, a place that cannot be written, an
// encoder that fails) and real video files of the show's last orders: one clear
// line and a non-zero exit code, no half file left under the wanted name, and
// files that hold both pictures and sound (these need ffmpeg).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "capture_run.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

// A capture of `out` from the generated data with `options`.
std::vector<std::string> Capture(const fs::path& out, const std::vector<std::string>& options) {
  std::vector<std::string> command = {VANTARIS_PROGRAM, "-rootpath", VANTARIS_DATA, "-capture", out.string()};
  command.insert(command.end(), options.begin(), options.end());
  return command;
}

// A short capture: the last orders of the show, small and slow.
std::vector<std::string> ShortCapture(const fs::path& out) {
  return Capture(out, {"-mode", "160x120", "-fps", "10", "-from", "54"});
}

// The lines of the run's output that report something, leaving out the
// renderer's warning, which every capture on a software renderer gives.
std::vector<std::string> ReportLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.find("No hardware acceleration") == std::string::npos) lines.push_back(line);
  }
  return lines;
}

bool HaveFfmpeg() { return RunProgram({"ffmpeg", "-version"}).exitCode == 0; }

bool SkipsAllowed() {
  const char* allow = std::getenv("VANTARIS_ALLOW_SKIP");
  return allow != nullptr && std::string(allow) == "1";
}

class CaptureFailure : public ::testing::Test {
 protected:
  // Only the files the test itself made are in the scratch folder afterwards.
  std::vector<std::string> LeftFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratch_.Path())) names.push_back(entry.path().filename());
    return names;
  }

  TempDir scratch_;
};

struct RefusedName {
  const char* name;
  const char* because;
};

TEST_F(CaptureFailure, RefusesNamesThatAreNeitherAFolderNorAVideo) {
  for (const RefusedName& refused : {RefusedName{"show.avi", "-capture wants a folder or a .mp4, .mkv or .webm file"},
                                     RefusedName{"show.gif", "-capture wants a folder or a .mp4, .mkv or .webm file"}}) {
    const ProgramRun run = RunProgram(ShortCapture(scratch_.Path() / refused.name));
    EXPECT_EQ(run.exitCode, 2) << run.output;
    ASSERT_EQ(ReportLines(run.output).size(), 1u) << run.output;
    EXPECT_NE(run.output.find(refused.because), std::string::npos) << run.output;
  }
  EXPECT_TRUE(LeftFiles().empty());
}

TEST_F(CaptureFailure, RefusesBadRatesSizesAndOrders) {
  for (const std::vector<std::string>& options : {std::vector<std::string>{"-fps", "0"}, {"-fps", "60/0"},
                                                  {"-fps", "fast"}, {"-from", "x"}, {"-mode", "9000x100"}}) {
    const ProgramRun run = RunProgram(Capture(scratch_.Path() / "frames", options));
    EXPECT_EQ(run.exitCode, 2) << options[0] << " " << options[1] << ": " << run.output;
    EXPECT_EQ(ReportLines(run.output).size(), 1u) << run.output;
  }
  EXPECT_TRUE(LeftFiles().empty());
}

TEST_F(CaptureFailure, SaysWhenTheMusicEndsBeforeTheStartOrder) {
  const ProgramRun run = RunProgram(Capture(scratch_.Path() / "frames", {"-mode", "160x120", "-from", "60"}));
  EXPECT_EQ(run.exitCode, 1);
  const std::vector<std::string> lines = ReportLines(run.output);
  ASSERT_EQ(lines.size(), 1u) << run.output;
  EXPECT_EQ(lines[0], "vantaris: cannot capture: the music ends before order 60");
}

TEST_F(CaptureFailure, SaysWhenFfmpegIsMissing) {
  const ProgramRun run = RunProgram(ShortCapture(scratch_.Path() / "show.mp4"), "PATH=" + scratch_.Path().string());
  EXPECT_EQ(run.exitCode, 1);
  const std::vector<std::string> lines = ReportLines(run.output);
  ASSERT_EQ(lines.size(), 1u) << run.output;
  EXPECT_NE(lines[0].find("ffmpeg was not found on PATH"), std::string::npos) << lines[0];
  EXPECT_TRUE(LeftFiles().empty());
}

TEST_F(CaptureFailure, SaysWhenThePlaceCannotBeWritten) {
  const fs::path file = scratch_.Write("a-file", std::string("not a folder"));
  for (const char* name : {"frames", "show.mkv"}) {
    const ProgramRun run = RunProgram(ShortCapture(file / name));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const std::vector<std::string> lines = ReportLines(run.output);
    ASSERT_EQ(lines.size(), 1u) << run.output;
    EXPECT_NE(lines[0].find((file / name).string()), std::string::npos) << lines[0];
  }
}

// A damaged tune found first on the search path: the capture fails at once,
// names the file and what is wrong with it, and leaves no folder behind.
TEST_F(CaptureFailure, ADamagedTuneIsNamedAndLeavesNoFolder) {
  scratch_.Write("broken/filter.pfarc", std::string("PFARC0 not a music container"));
  const fs::path frames = scratch_.Path() / "frames";
  const std::string roots = (scratch_.Path() / "broken").string() + ";" + VANTARIS_DATA;
  const ProgramRun run = RunProgram(
      {VANTARIS_PROGRAM, "-rootpath", roots, "-capture", frames.string(), "-mode", "160x120", "-fps", "10"});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("filter.pfarc: not a \"PFARC1\" music container\n"), std::string::npos) << run.output;
  EXPECT_EQ(LeftFiles(), std::vector<std::string>{"broken"});
}

TEST_F(CaptureFailure, AFailedEncodeLeavesNoFile) {
  // An "ffmpeg" that reads a little and fails, as one does on a full disk.
  const fs::path fake = scratch_.Write("tools/ffmpeg", std::string("#!/bin/sh\nhead -c 1000 >/dev/null\nexit 3\n"));
  chmod(fake.c_str(), 0755);
  const fs::path tools = fake.parent_path();
  const ProgramRun run = RunProgram(ShortCapture(scratch_.Path() / "show.mp4"), "PATH=" + tools.string() + ":/usr/bin:/bin");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("ffmpeg failed with exit code 3"), std::string::npos) << run.output;
  EXPECT_EQ(LeftFiles(), std::vector<std::string>{"tools"});
}

struct VideoCase {
  const char* name;
  const char* videoCodec;
  const char* audioCodec;
};

class CaptureVideo : public ::testing::TestWithParam<VideoCase> {};

TEST_P(CaptureVideo, HoldsPicturesAndSoundOfTheCapturedLength) {
  if (!HaveFfmpeg()) {
    // `make test` installs ffmpeg; only a developer who asks for it skips.
    if (SkipsAllowed()) GTEST_SKIP() << "ffmpeg is not installed";
    FAIL() << "ffmpeg is not installed (VANTARIS_ALLOW_SKIP=1 skips the container tests instead)";
  }
  TempDir scratch;
  const fs::path video = scratch.Path() / GetParam().name;
  const ProgramRun run = RunProgram(ShortCapture(video));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("into " + video.string()), std::string::npos) << run.output;
  const ProgramRun probe = RunProgram({"ffprobe", "-v", "error", "-show_entries", "stream=codec_type,codec_name",
                                       "-of", "compact=p=0:nk=1", video.string()});
  ASSERT_EQ(probe.exitCode, 0) << probe.output;
  EXPECT_EQ(probe.output, std::string(GetParam().videoCodec) + "|video\n" + GetParam().audioCodec + "|audio\n");
  const ProgramRun duration =
      RunProgram({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", video.string()});
  const size_t told = run.output.find("captured ");
  ASSERT_NE(told, std::string::npos);
  const double seconds = std::stoi(run.output.substr(told + 9)) / 10.0;
  EXPECT_NEAR(std::stod(duration.output), seconds, 0.15);
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Path()), fs::directory_iterator()), 1)
      << "only the video is left";
}

INSTANTIATE_TEST_SUITE_P(Containers, CaptureVideo,
                         ::testing::Values(VideoCase{"show.mp4", "h264", "aac"}, VideoCase{"show.mkv", "h264", "aac"},
                                           VideoCase{"show.webm", "vp9", "opus"}),
                         [](const auto& info) { return std::string(info.param.name).substr(5); });

}  // namespace
