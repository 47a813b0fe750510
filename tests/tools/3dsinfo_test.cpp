// The 3dsinfo tool, run as a program on written scenes: what it prints, with and
// without a frame, from disk and from an archive, and how it refuses.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "scene3ds/scene_files.h"
#include "support/test_files.h"
#include "writers/xda_writer.h"

namespace {

// The tool is built next to this test program.
std::filesystem::path ToolPath() { return std::filesystem::canonical("/proc/self/exe").parent_path() / "3dsinfo"; }

struct ToolRun {
  int status;
  std::string output;
};

ToolRun RunTool(const std::string& arguments) {
  const std::string command = "'" + ToolPath().string() + "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ToolRun run{-1, {}};
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer;
  size_t count;
  while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), count);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class ThreeDsInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(ToolPath())) << "build the 3dsinfo target first";
    path_ = dir_.Write("sample.3ds", WriteScene3ds(SampleScene())).string();
  }

  TempDir dir_;
  std::string path_;
};

TEST_F(ThreeDsInfo, PrintsRangeRecordsAndTheKeyframerTree) {
  const ToolRun run = RunTool("'" + path_ + "'");
  ASSERT_EQ(0, run.status) << run.output;
  for (const char* expected :
       {"frames 0 to 100", "material \"Wood\": texture \"wood1.jpg\" bump \"bump.jpg\" reflection \"sky.jpg\"",
        "mesh     \"Box01\": 4 vertices, 2 faces, materials \"Wood\", \"Metal\"",
        "camera   \"Camera01\": field of view 60, roll 5", "light    \"Spot01\": spot",
        "mesh     \"Group\": 0 vertices, 0 faces, dummy", "mesh     \"Lid\": 3 vertices, 1 face\n", "ambient  \"$AMBIENT$\"",
        "object 0 \"Box01\": position (single, 2 keys), scale (single, 1 key), rotation (single, 1 key)",
        "camera 1 \"Camera01\": position (single, 1 key), field of view (single, 1 key), roll (single, 1 key)",
        "ambient 4 \"$AMBIENT$\": colour (single, 1 key)",
        "object 5 \"Group\":", "\n    object 6 \"Lid\":", "hide (single, 3 keys)"}) {
    EXPECT_NE(std::string::npos, run.output.find(expected)) << expected << "\n" << run.output;
  }
  EXPECT_EQ(std::string::npos, run.output.find("pose at frame"));
}

TEST_F(ThreeDsInfo, WithAFramePrintsThePose) {
  const ToolRun run = RunTool("'" + path_ + "' 25");
  ASSERT_EQ(0, run.status) << run.output;
  for (const char* expected : {"pose at frame 25:", "mesh \"Box01\": position (6, 3, -2)",
                               "camera \"Camera01\": eye (0, 0, 10) target (0, 0, 0) field of view 60 roll 5",
                               "mesh \"Group\": position (0, 1, 0)",
                               "mesh \"Lid\":", "hidden"}) {
    EXPECT_NE(std::string::npos, run.output.find(expected)) << expected << "\n" << run.output;
  }
}

TEST_F(ThreeDsInfo, ReadsScenesInsideArchives) {
  std::string error;
  const auto archive = EncodeXda({XdaItem{"3d", true, {}, {XdaItem{"sample.3ds", false, WriteScene3ds(SampleScene()), {}}}}},
                                 &error);
  const std::string archivePath = dir_.Write("data.vnt", archive).string();
  const ToolRun run = RunTool("'" + archivePath + "\\3d\\sample.3ds'");
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("mesh     \"Box01\""));
}

TEST_F(ThreeDsInfo, ReportsWhatGoesWrong) {
  ToolRun run = RunTool("'" + (dir_.Path() / "absent.3ds").string() + "'");
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.output.find("cannot be opened (result 2)")) << run.output;

  dir_.Write("broken.3ds", std::vector<uint8_t>(10, 0));
  run = RunTool("'" + (dir_.Path() / "broken.3ds").string() + "'");
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.output.find("result 3")) << run.output;

  run = RunTool("'" + path_ + "' 100");
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.output.find("frame out of the scene's range (result 6)")) << run.output;

  EXPECT_EQ(2, RunTool("").status);
  EXPECT_EQ(2, RunTool("'" + path_ + "' soon").status);
}

}  // namespace
