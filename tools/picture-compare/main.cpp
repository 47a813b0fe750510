// picture-compare: the pictures of two capture folders side by side (frameNNNNNN.png
// of the same name), each held to the GL layer's goal against the driver: at
// least 99% of pixels within 4/255 on every channel and a mean difference of at
// most 1/255. Prints every picture that misses it, the worst picture and a
// summary; exits 0 when every picture meets the goal, 1 when one does not, 2 on
// bad usage or unreadable folders.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "picture_agreement.h"

namespace {

std::vector<std::string> PictureNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".png") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Worse: fewer pixels within the tolerance, then a larger mean.
bool Worse(const Agreement& a, const Agreement& b) {
  if (a.withinShare != b.withinShare) return a.withinShare < b.withinShare;
  return a.meanDifference > b.meanDifference;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: picture-compare REFERENCE_FOLDER OTHER_FOLDER\n");
    return 2;
  }
  const std::filesystem::path reference = argv[1];
  const std::filesystem::path other = argv[2];
  const std::vector<std::string> names = PictureNames(reference);
  if (names.empty()) {
    std::fprintf(stderr, "picture-compare: no PNG pictures in %s\n", argv[1]);
    return 2;
  }
  int missed = 0;
  Agreement worst{1.0, 0.0, true};
  std::string worstName;
  for (const std::string& name : names) {
    const PngPicture a = ReadRgbPng(reference / name);
    const PngPicture b = ReadRgbPng(other / name);
    Agreement agreement;
    if (!a.rgb.empty() && a.width == b.width && a.height == b.height) {
      agreement = CompareChannels(a.rgb, b.rgb, 3, kLayerTolerance);
    }
    if (!MeetsLayerGoal(agreement)) {
      ++missed;
      std::printf("%s: %s\n", name.c_str(), DescribeAgreement(agreement).c_str());
    }
    if (worstName.empty() || Worse(agreement, worst)) {
      worst = agreement;
      worstName = name;
    }
  }
  std::printf("worst picture %s: %s\n", worstName.c_str(), DescribeAgreement(worst).c_str());
  std::printf("%zu of %zu pictures within the goal\n", names.size() - missed, names.size());
  return missed == 0 ? 0 : 1;
}
