// How closely two pictures of the same size agree: the share of pixels whose
// every channel lies within a tolerance of the other picture's, and the mean
// difference over all channels. The renderers are held to these two figures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct Agreement {
  double withinShare = 0.0;     // 0 to 1: pixels with every channel within the tolerance
  double meanDifference = 0.0;  // in 1/255 steps, over every channel of every pixel
  bool sizesMatch = false;
};

// `a` and `b` hold `channels` bytes a pixel, the same count of pixels.
Agreement CompareChannels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int channels,
                          int tolerance);

struct PngPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // empty when the file could not be read
};

PngPicture ReadRgbPng(const std::filesystem::path& path);

// The goal the GL layer meets against the driver on every picture.
constexpr int kLayerTolerance = 4;
constexpr double kLayerWithinShare = 0.99;
constexpr double kLayerMeanDifference = 1.0;

bool MeetsLayerGoal(const Agreement& agreement);

// "99.87% within 4/255, mean 0.21/255" for a report line.
std::string DescribeAgreement(const Agreement& agreement);
