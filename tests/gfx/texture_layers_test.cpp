// The texture loader's steps that need neither files nor OpenGL: power-of-two
// fitting, nearest resampling, halving for mipmaps, the alpha formulas and the
// gamma (its table and the `gamma` option).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/options.h"
#include "support/test_arguments.h"
#include "gfx/texture_layers.h"

namespace {

// Restores the loader's process-wide values that a test changes.
class LoaderState : public ::testing::Test {
 protected:
  // Sets the maximum texture size back to 0, resets the gamma and clears the arguments, so the
  // next test starts from the same values.
  void TearDown() override {
    SetMaxTextureSize(0);
    ResetTextureGamma();
    SetArguments(0, nullptr);
  }
};

using FitTextureSizeTest = LoaderState;
using GammaOption = LoaderState;

}  // namespace

TEST_F(FitTextureSizeTest, RoundsUpToAPowerOfTwoWithinTheMaximum) {
  // With a maximum of 2048, 3 rounds up to 4 and 257 to 512, while 2049 and 70000 are held at
  // 2048; 0 gives 1.
  SetMaxTextureSize(2048);
  const struct {
    int n, fitted;
  } cases[] = {{0, 1},       {1, 1},       {2, 2},       {3, 4},       {200, 256},
               {256, 256},   {257, 512},   {480, 512},   {640, 1024},  {2048, 2048},
               {2049, 2048}, {70000, 2048}};
  for (const auto& c : cases) EXPECT_EQ(FitTextureSize(c.n), c.fitted) << "n = " << c.n;
}

TEST_F(FitTextureSizeTest, BeyondTheLargestPowerTriedGivesTheMaximum) {
  // 1 << 23 is still reached as a power of two, but (1 << 23) + 1 would need 1 << 24, which is
  // beyond the largest power tried, so the maximum itself, 1 << 30, comes back.
  SetMaxTextureSize(1 << 30);
  EXPECT_EQ(FitTextureSize(1 << 23), 1 << 23);
  EXPECT_EQ(FitTextureSize((1 << 23) + 1), 1 << 30);
}

TEST(ResampleNearest, EnlargingRepeatsPixels) {
  const uint8_t source[] = {10, 11, 20, 21};  // 2 x 1, two components
  uint8_t target[4 * 2 * 2] = {};
  // Arguments are components, source, source width and height, target, target width and height;
  // each source pixel fills two target columns, and the single source row is repeated on both
  // target rows.
  ResampleNearest(2, source, 2, 1, target, 4, 2);
  const uint8_t expected[] = {10, 11, 10, 11, 20, 21, 20, 21, 10, 11, 10, 11, 20, 21, 20, 21};
  EXPECT_EQ(std::vector<uint8_t>(target, target + 16), std::vector<uint8_t>(expected, expected + 16));
}

TEST(ResampleNearest, ShrinkingDropsColumnsAndRows) {
  // 4 x 4, one component: value = 10 * row + column.
  std::vector<uint8_t> source;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) source.push_back(static_cast<uint8_t>(10 * y + x));
  }
  uint8_t target[2 * 2] = {};
  // A step of 2 in each direction picks columns 0 and 2 of rows 0 and 2, giving 0, 2, 20 and 22.
  ResampleNearest(1, source.data(), 4, 4, target, 2, 2);
  EXPECT_EQ(std::vector<uint8_t>(target, target + 4), (std::vector<uint8_t>{0, 2, 20, 22}));
}

TEST(ResampleNearest, UnevenStepsTruncate) {
  const uint8_t source[] = {1, 2, 3};  // 3 x 1 to 4 x 1: step 0.75
  uint8_t target[4] = {};
  // Target x reads source x * 0.75 truncated: 0, 0.75, 1.5 and 2.25 give 0, 0, 1 and 2, so the
  // values are 1, 1, 2 and 3.
  ResampleNearest(1, source, 3, 1, target, 4, 1);
  EXPECT_EQ(std::vector<uint8_t>(target, target + 4), (std::vector<uint8_t>{1, 1, 2, 3}));
}

namespace {

// A 4 x 2 picture of two components, each pixel's bytes distinct.
const std::vector<uint8_t> kFourByTwo = {
    0,   100, 10,  110, 20,  120, 30,  130,   // row 0
    40,  140, 50,  150, 60,  160, 70,  170};  // row 1

}  // namespace

TEST(HalvePicture, AveragesTwoByTwoBlocks) {
  std::vector<uint8_t> out(4, 0);
  // A return of 1 means a half-size picture was written; the second components average to (100 +
  // 110 + 140 + 150) / 4 = 125.
  ASSERT_EQ(HalvePicture(2, 4, 2, kFourByTwo.data(), out.data(), true), 1);
  // (0 + 10 + 40 + 50) / 4 = 25, (20 + 30 + 60 + 70) / 4 = 45.
  EXPECT_EQ(out, (std::vector<uint8_t>{25, 125, 45, 145}));
}

TEST(HalvePicture, DecimationKeepsTopLeftOfEachBlock) {
  std::vector<uint8_t> out(4, 0);
  // Pixels (0,0) and (2,0) are kept whole: bytes 0, 100 and 20, 120.
  ASSERT_EQ(HalvePicture(2, 4, 2, kFourByTwo.data(), out.data(), false), 1);
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 100, 20, 120}));
}

TEST(HalvePicture, OneRowOrOneColumnHalvesAlongTheLongSide) {
  const uint8_t row[] = {10, 21, 30, 50};  // 4 x 1 or 1 x 4, one component
  const struct {
    int width, height;
    bool average;
    std::vector<uint8_t> expected;
  } cases[] = {{4, 1, true, {15, 40}}, {4, 1, false, {10, 30}},
               {1, 4, true, {15, 40}}, {1, 4, false, {10, 30}}};
  for (const auto& c : cases) {
    std::vector<uint8_t> out(2, 0);
    // Only the long side halves: (10 + 21) / 2 truncates to 15 and (30 + 50) / 2 is 40, while
    // decimation keeps 10 and 30.
    EXPECT_EQ(HalvePicture(1, c.width, c.height, row, out.data(), c.average), 1);
    EXPECT_EQ(out, c.expected) << c.width << " x " << c.height << (c.average ? " average" : "");
  }
}

TEST(HalvePicture, NothingSmallerThanOnePixel) {
  const uint8_t pixel[] = {1, 2, 3};
  uint8_t out[3] = {9, 9, 9};
  // A 1 x 1 picture, or a zero or negative size, returns 0 and leaves the output untouched.
  EXPECT_EQ(HalvePicture(3, 1, 1, pixel, out, true), 0);
  EXPECT_EQ(HalvePicture(3, 0, 4, pixel, out, true), 0);
  EXPECT_EQ(HalvePicture(3, 4, -1, pixel, out, true), 0);
  EXPECT_EQ(out[0], 9);
}

TEST(HalvePicture, InPlaceGivesTheSameAsIntoAnotherBuffer) {
  std::vector<uint8_t> picture(8 * 4 * 3);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 37 % 251);
  for (bool average : {true, false}) {
    std::vector<uint8_t> separate(4 * 2 * 3);
    HalvePicture(3, 8, 4, picture.data(), separate.data(), average);
    std::vector<uint8_t> inPlace = picture;
    // Halving in place must give the same result as halving into a separate buffer, so writing the
    // output over the start of the input must not change bytes still to be read; only the first
    // quarter of the buffer is compared.
    HalvePicture(3, 8, 4, inPlace.data(), inPlace.data(), average);
    inPlace.resize(separate.size());
    EXPECT_EQ(inPlace, separate) << (average ? "average" : "decimate");
  }
}

TEST(HalvePicture, EveryComponentCountAveragesItsOwnBytes) {
  constexpr int kWidth = 16;
  constexpr int kHeight = 8;
  for (int components = 1; components <= 4; ++components) {
    const size_t stride = static_cast<size_t>(kWidth) * components;
    std::vector<uint8_t> picture(stride * kHeight);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 89 % 253);
    std::vector<uint8_t> expected;
    for (int y = 0; y < kHeight / 2; ++y) {
      for (int x = 0; x < kWidth / 2; ++x) {
        for (int c = 0; c < components; ++c) {
          // at is component c of the block's top-left pixel; + components is the pixel to its
          // right and + stride the pixel below, and the sum is divided by 4 with truncation.
          const size_t at = 2 * y * stride + static_cast<size_t>(2 * x * components + c);
          const int sum = picture[at] + picture[at + components] + picture[at + stride] +
                          picture[at + stride + components];
          expected.push_back(static_cast<uint8_t>(sum / 4));
        }
      }
    }
    std::vector<uint8_t> out(expected.size());
    ASSERT_EQ(HalvePicture(components, kWidth, kHeight, picture.data(), out.data(), true), 1);
    EXPECT_EQ(out, expected) << components << " components";
  }
}

TEST(AlphaFromColour, FollowsTheFormulaOfEachMode) {
  const struct {
    int mode, r, g, b, alpha;
  } cases[] = {
      {kAlphaCallback, 0, 0, 0, 255},         {kAlphaCallback, 12, 200, 3, 255},
      {kAlphaKeyColour, 0, 0, 0, 0},          {kAlphaKeyColour, 0, 0, 1, 255},
      {kAlphaKeyColour, 255, 255, 255, 255},  {kAlphaSum, 50, 60, 70, 180},
      {kAlphaSum, 100, 100, 100, 255},        {kAlphaHalfSum, 1, 1, 1, 1},
      {kAlphaHalfSum, 255, 255, 255, 255},    {kAlphaHalfSum, 100, 100, 101, 150},
      {kAlphaMean, 255, 255, 255, 255},       {kAlphaMean, 1, 1, 0, 0},
      {kAlphaMean, 10, 20, 31, 20},           {kAlphaSquares, 148, 148, 148, 255},
      {kAlphaSquares, 9, 9, 9, 243},          {kAlphaHalfSquares, 10, 10, 2, 102},
      {kAlphaHalfSquares, 255, 0, 0, 255},    {kAlphaThirdSquares, 15, 15, 15, 225},
      {kAlphaQuarterSquares, 20, 20, 20, 255}, {kAlphaQuarterSquares, 10, 10, 11, 80},
      {kAlphaRootSquares, 3, 4, 0, 5},        {kAlphaRootSquares, 255, 0, 0, 255},
      {kAlphaRootSquares, 255, 255, 255, 255}, {kAlphaRootSquares, 1, 1, 1, 1},
  };
  for (const auto& c : cases) {
    // Worked cases: Sum 50 + 60 + 70 = 180; HalfSum 301 / 2 = 150; Mean 61 / 3 = 20; Squares 3 ×
    // 81 = 243; HalfSquares 204 / 2 = 102; ThirdSquares 675 / 3 = 225; QuarterSquares 321 / 4 =
    // 80; RootSquares √25 = 5 and √3 truncates to 1. Results above 255 are held at 255, and
    // KeyColour gives 0 only for pure black.
    EXPECT_EQ(AlphaFromColour(c.mode, c.r, c.g, c.b), c.alpha)
        << "mode " << c.mode << " on (" << c.r << ", " << c.g << ", " << c.b << ")";
  }
}

TEST(AlphaFromColour, ModesWithoutAFormulaAreOpaque) {
  for (int mode : {int{kAlphaPicture}, int{kAlphaNone}, -4, 9, 1000}) {
    // kAlphaPicture, kAlphaNone and out-of-range numbers all give 255.
    EXPECT_EQ(AlphaFromColour(mode, 0, 0, 0), 255) << "mode " << mode;
  }
}

TEST(ApplyGamma, OneLeavesEveryByteAsItWas) {
  std::vector<uint8_t> bytes(256);
  for (int v = 0; v < 256; ++v) bytes[v] = static_cast<uint8_t>(v);
  const std::vector<uint8_t> before = bytes;
  ApplyGamma(1.0, bytes.data(), bytes.size());
  EXPECT_EQ(bytes, before);
}

TEST(ApplyGamma, RaisesToTheInverseGammaAndRounds) {
  const struct {
    double gamma;
    uint8_t in, out;
  } cases[] = {{2.2, 0, 0}, {2.2, 255, 255}, {2.2, 128, 186}, {2.2, 1, 21},
               {0.5, 128, 64}, {2.0, 64, 128}};
  for (const auto& c : cases) {
    uint8_t byte = c.in;
    // Output is 255 × (in / 255)^(1 / gamma) rounded: 128 at 2.2 is ≈ 186.4, giving 186; 1 at 2.2
    // is ≈ 20.6, giving 21; gamma 0.5 squares, so 128 gives 64.25 and then 64; gamma 2 takes the
    // root, so 64 gives ≈ 127.75 and then 128.
    ApplyGamma(c.gamma, &byte, 1);
    EXPECT_EQ(byte, c.out) << "gamma " << c.gamma << " on " << int{c.in};
  }
}

TEST_F(GammaOption, TakesThePositiveNumberAfterTheOption) {
  // The option is found as "/GAMMA" here and as "-gamma" in the next tests.
  Arguments args({"vantaris", "-nofs", "/GAMMA", "1.8"});
  ReadGammaOption();
  EXPECT_DOUBLE_EQ(TextureGamma(), 1.8);
}

TEST_F(GammaOption, WithoutTheOptionTheGammaStaysAsItWas) {
  {
    Arguments args({"vantaris", "-gamma", "2.5"});
    // The inner block ends the first Arguments before the second is made, and the 2.5 read from it
    // stays.
    ReadGammaOption();
  }
  // A trailing option with no value counts as not found, so the gamma set earlier is kept.
  Arguments args({"vantaris", "-nofs", "-gamma"});  // no value: not found
  ReadGammaOption();
  EXPECT_DOUBLE_EQ(TextureGamma(), 2.5);
}

TEST_F(GammaOption, ABadValueKeepsTheGammaAndWarnsOnce) {
  // None of these is a positive finite number: text, zero, a negative value, NaN and infinity.
  for (const char* bad : {"bright", "0", "-1.5", "nan", "inf"}) {
    // Resetting on each pass means an earlier value cannot hide a change, so the gamma must still
    // be 1.0 after the reads.
    ResetTextureGamma();
    Arguments args({"vantaris", "-gamma", bad});
    ::testing::internal::CaptureStderr();
    ReadGammaOption();
    // Two reads but a single line of output: the second read does not warn again.
    ReadGammaOption();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_DOUBLE_EQ(TextureGamma(), 1.0) << bad;
    EXPECT_NE(err.find(bad), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line for " << bad << ":\n" << err;
  }
}
