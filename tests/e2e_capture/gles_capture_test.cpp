// The whole show captured at 320 x 240 and 10 pictures a second twice, through
// the system driver and through our GL layer (-renderer gles), and the first
// picture of every music order compared: the driver's picture is the expected
// one, and the layer's must have at least 99% of its pixels within 4/255 on
// every channel and a mean difference of at most 1/255.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "capture_run.h"
#include "picture_agreement.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> CaptureCommand(const fs::path& out, const char* renderer) {
  return {VANTARIS_PROGRAM, "-rootpath", VANTARIS_DATA, "-capture", out.string(), "-mode", "320x240",
          "-fps", "10", "-renderer", renderer};
}

TEST(CapturedThroughTheLayer, EveryOrdersFirstPictureMatchesTheDriver) {
  TempDir scratch;
  const fs::path driver = scratch.Path() / "driver";
  const fs::path layer = scratch.Path() / "layer";
  const ProgramRun driverRun = RunProgram(CaptureCommand(driver, "gl"));
  ASSERT_EQ(driverRun.exitCode, 0) << driverRun.output;
  const ProgramRun layerRun = RunProgram(CaptureCommand(layer, "gles"));
  ASSERT_EQ(layerRun.exitCode, 0) << layerRun.output;
  EXPECT_EQ(layerRun.output.find("does not support"), std::string::npos) << layerRun.output;
  const TuneTimeline timeline = TimelineOf(VANTARIS_DATA, FrameRate{10, 1});
  ASSERT_FALSE(timeline.orders.empty());
  const int lastOrder = timeline.orders.back();
  int compared = 0;
  for (int order = 0; order <= lastOrder; ++order) {
    const int64_t index = FirstPictureOf(timeline, order);
    if (index < 0 || timeline.orders[index] != order) continue;  // an order the song jumps over
    const PngPicture expected = ReadRgbPng(driver / PictureName(index));
    const PngPicture drawn = ReadRgbPng(layer / PictureName(index));
    ASSERT_FALSE(expected.rgb.empty()) << PictureName(index);
    const Agreement agreement = CompareChannels(expected.rgb, drawn.rgb, 3, kLayerTolerance);
    EXPECT_TRUE(MeetsLayerGoal(agreement))
        << "order " << order << ", " << PictureName(index) << ": " << DescribeAgreement(agreement);
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
