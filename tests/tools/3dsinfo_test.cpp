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

// Outcome of one tool run: the exit code (or -1 when the shell could not start or the tool did not
// exit normally), and all it printed on both streams.
struct ToolRun {
  int status;
  std::string output;
};

// The tool path is single-quoted, but the arguments are pasted in as given, so callers quote their
// own paths; 2>&1 merges error messages into the captured output.
ToolRun RunTool(const std::string& arguments) {
  const std::string command = "'" + ToolPath().string() + "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ToolRun run{-1, {}};
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer;
  size_t count;
  while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), count);
  // pclose gives a wait status; WEXITSTATUS means something only when WIFEXITED holds, so a run
  // ended by a signal reports -1.
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class ThreeDsInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here skips the test body, so a missing tool gives one clear message instead
    // of shell errors in every test.
    ASSERT_TRUE(std::filesystem::exists(ToolPath())) << "build the 3dsinfo target first";
    // Each test gets a fresh copy of the sample scene in its own scratch folder.
    path_ = dir_.Write("sample.3ds", WriteScene3ds(SampleScene())).string();
  }

  TempDir dir_;
  std::string path_;
};

TEST_F(ThreeDsInfo, PrintsRangeRecordsAndTheKeyframerTree) {
  const ToolRun run = RunTool("'" + path_ + "'");
  ASSERT_EQ(0, run.status) << run.output;
  // Each fragment need only appear somewhere in the output. The padding after mesh, camera, light
  // and ambient is part of the expected text. "1 face" followed by a newline checks the singular.
  // The Lid entry must start its own line, indented four spaces.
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
  // Without a frame argument, no pose section may be printed.
  EXPECT_EQ(std::string::npos, run.output.find("pose at frame"));
}

TEST_F(ThreeDsInfo, WithAFramePrintsThePose) {
  // A second argument is a frame number, and the tool then also prints the pose at that frame.
  const ToolRun run = RunTool("'" + path_ + "' 25");
  ASSERT_EQ(0, run.status) << run.output;
  for (const char* expected : {"pose at frame 25:", "mesh \"Box01\": position (6, 3, -2)",
                               "camera \"Camera01\": eye (0, 0, 10) target (0, 0, 0) field of view 60 roll 5",
                               "mesh \"Group\": position (0, 1, 0)",
                               "mesh \"Lid\":", "hidden"}) {
    EXPECT_NE(std::string::npos, run.output.find(expected)) << expected << "\n" << run.output;
  }
}

// A box stored in world space, its object frame turned a quarter turn about z
// (its x along the file's y) at (10, 0, 0); the keyframer turns it there the way
// 3D Studio keys it (clockwise, so -90 degrees about z). Its posed box is the box
// of the points the file stores, in the file's axes.
TEST_F(ThreeDsInfo, WithBoundsPrintsEachPosedMeshsBoxWhereTheFileStoredIt) {
  Scene3dsFile file;
  Mesh3ds box{.name = "Turned"};
  box.points = {{10, 0, 0}, {10, 2, 0}, {7, 0, 0}, {10, 0, 5}};  // its own x = 2, y = 3, z = 5
  box.faces = {{0, 1, 2}, {0, 2, 3}};
  // Rows are the frame's x (0, 1, 0), y (-1, 0, 0), z (0, 0, 1) and origin (10, 0, 0). So (10, 2,
  // 0) is 2 along x, (7, 0, 0) is 3 along y, and (10, 0, 5) is 5 along z.
  box.matrix = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 0, 0};
  file.objects = {box, Mesh3ds{.name = "Unposed", .points = {{0, 0, 0}}}};
  Node3ds node{.nodeId = 0, .name = "Turned"};
  // One key each at frame 0: position (10, 0, 0), a turn of -1.5707964 radians about (0, 0, 1),
  // and unit scale.
  node.tracks = {{chunk3ds::POS_TRACK_TAG, {.keys = {Key3ds::Vector(0, 10, 0, 0)}}},
                 {chunk3ds::ROT_TRACK_TAG, {.keys = {Key3ds::Rotation(0, -1.5707964f, 0, 0, 1)}}},
                 {chunk3ds::SCL_TRACK_TAG, {.keys = {Key3ds::Vector(0, 1, 1, 1)}}}};
  file.nodes = {node};
  const std::string path = dir_.Write("turned.3ds", WriteScene3ds(file)).string();

  const ToolRun run = RunTool("'" + path + "' 0 --bounds");
  ASSERT_EQ(0, run.status) << run.output;
  const size_t line = run.output.find("mesh \"Turned\" bounds ");
  ASSERT_NE(std::string::npos, line) << run.output;
  float bounds[6];
  ASSERT_EQ(6, std::sscanf(run.output.c_str() + line, "mesh \"Turned\" bounds %f %f %f %f %f %f", &bounds[0],
                           &bounds[1], &bounds[2], &bounds[3], &bounds[4], &bounds[5]));
  // Per-axis minimum and maximum of the four stored points: x from 7 to 10, y from 0 to 2, z from
  // 0 to 5.
  const float expected[6] = {7, 0, 0, 10, 2, 5};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(expected[i], bounds[i], 1e-4f) << i << "\n" << run.output;
  // Unposed has no keyframer node, so no bounds line may be printed for it.
  EXPECT_EQ(std::string::npos, run.output.find("mesh \"Unposed\" bounds")) << "a mesh without a node has no pose";

  // The unknown option --boxes is a usage error with exit code 2.
  EXPECT_EQ(2, RunTool("'" + path + "' 0 --boxes").status);
}

TEST_F(ThreeDsInfo, ReadsScenesInsideArchives) {
  std::string error;
  // An archive holding folder 3d with sample.3ds inside.
  const auto archive = EncodeXda({XdaItem{"3d", true, {}, {XdaItem{"sample.3ds", false, WriteScene3ds(SampleScene()), {}}}}},
                                 &error);
  const std::string archivePath = dir_.Write("data.vnt", archive).string();
  // The inner path follows the archive path, with backslashes as separators.
  const ToolRun run = RunTool("'" + archivePath + "\\3d\\sample.3ds'");
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("mesh     \"Box01\""));
}

// The outermost chunk claims 10 bytes more than the file holds: the scene loads
// with what is there, and the tool says so once, with the chunk's id and offset.
TEST_F(ThreeDsInfo, SaysOnceThatAChunkIsLongerThanItsParent) {
  std::vector<uint8_t> bytes = WriteScene3ds(SampleScene());
  const uint32_t claimed = static_cast<uint32_t>(bytes.size()) + 10;
  // Overwrites the 32-bit little-endian length at bytes 2 to 5, just after the outermost chunk's
  // 2-byte id. A 1000-byte file, say, gets 1010 written as F2 03 00 00.
  for (int i = 0; i < 4; ++i) bytes[2 + i] = static_cast<uint8_t>(claimed >> (8 * i));
  const ToolRun run = RunTool("'" + dir_.Write("long.3ds", bytes).string() + "'");
  ASSERT_EQ(0, run.status) << run.output;
  const std::string said = "chunk 0x4D4D at offset 0 is longer than its parent";
  const size_t first = run.output.find(said);
  EXPECT_NE(std::string::npos, first) << run.output;
  // Searching again from just past the first hit proves the warning is printed only once.
  EXPECT_EQ(std::string::npos, run.output.find(said, first + 1)) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("mesh     \"Box01\"")) << run.output;
  // The untouched sample gives no such warning, so the warning comes from the patched length.
  EXPECT_EQ(std::string::npos, RunTool("'" + path_ + "'").output.find("longer than its parent"));
}

TEST_F(ThreeDsInfo, ReportsWhatGoesWrong) {
  // A file that does not exist is refused with exit code 1 and result 2.
  ToolRun run = RunTool("'" + (dir_.Path() / "absent.3ds").string() + "'");
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.output.find("cannot be opened (result 2)")) << run.output;

  // Ten zero bytes are refused with result 3.
  dir_.Write("broken.3ds", std::vector<uint8_t>(10, 0));
  run = RunTool("'" + (dir_.Path() / "broken.3ds").string() + "'");
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.output.find("result 3")) << run.output;

  Scene3dsFile old = SampleScene();
  // Mesh version 1 is refused by the version rule with result 4.
  old.meshVersion = 1;
  run = RunTool("'" + dir_.Write("old.3ds", WriteScene3ds(old)).string() + "'");
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.output.find("refused by the version rule")) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("(result 4)")) << run.output;

  // The summary prints frames 0 to 100, yet frame 100 itself is refused with result 6.
  run = RunTool("'" + path_ + "' 100");
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.output.find("frame out of the scene's range (result 6)")) << run.output;

  // No arguments, or a frame that is not a number, is a usage error with exit code 2.
  EXPECT_EQ(2, RunTool("").status);
  EXPECT_EQ(2, RunTool("'" + path_ + "' soon").status);
}

}  // namespace
