/*
 * Measures how closely two pixel buffers agree, and reads PNG files into packed RGB buffers
 * through libpng's simplified API for that comparison. CompareChannels fills an Agreement,
 * MeetsLayerGoal judges it against the kLayer constants, and DescribeAgreement turns it into a
 * report line. A comparison that could not run leaves sizesMatch false, and both of the latter
 * treat that as a miss.
 */
#include "picture_agreement.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

Agreement CompareChannels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int channels,
                          int tolerance) {
  Agreement agreement;
  // Mismatched, empty or ragged input returns the default Agreement: sizesMatch false and both
  // figures 0.
  if (a.size() != b.size() || a.empty() || channels <= 0 || a.size() % channels != 0) return agreement;
  agreement.sizesMatch = true;
  size_t within = 0;
  uint64_t total = 0;
  for (size_t pixel = 0; pixel < a.size(); pixel += channels) {
    bool close = true;
    for (int c = 0; c < channels; ++c) {
      const int difference = std::abs(int{a[pixel + c]} - int{b[pixel + c]});
      total += static_cast<uint64_t>(difference);
      close = close && difference <= tolerance;
    }
    within += close ? 1 : 0;
  }
  agreement.withinShare = static_cast<double>(within) / static_cast<double>(a.size() / channels);
  // Divides by the count of channel values, not pixels: two RGB pixels with a total difference of
  // 6 give a mean of 1.0.
  agreement.meanDifference = static_cast<double>(total) / static_cast<double>(a.size());
  return agreement;
}

PngPicture ReadRgbPng(const std::filesystem::path& path) {
  PngPicture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.string().c_str())) return picture;
  image.format = PNG_FORMAT_RGB;
  // PNG_IMAGE_SIZE is taken after the format is set to RGB, so the buffer holds 3 bytes a pixel,
  // with rows packed (row stride 0).
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // On a failed read the picture keeps an empty rgb and zero sizes, which the caller treats as a
  // mismatch.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb = std::move(pixels);
  return picture;
}

bool MeetsLayerGoal(const Agreement& agreement) {
  return agreement.sizesMatch && agreement.withinShare >= kLayerWithinShare &&
         agreement.meanDifference <= kLayerMeanDifference;
}

std::string DescribeAgreement(const Agreement& agreement) {
  if (!agreement.sizesMatch) return "sizes differ";
  char text[96];
  std::snprintf(text, sizeof text, "%.2f%% within %d/255, mean %.2f/255", agreement.withinShare * 100.0,
                kLayerTolerance, agreement.meanDifference);
  return text;
}
