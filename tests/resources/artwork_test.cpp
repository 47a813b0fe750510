// The dialogs' artwork: each picture has its size and is drawn, not blank.
#include "resources/artwork.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// How many different colours a picture uses.
size_t ColourCount(const Artwork& art) {
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < art.rgba.size(); i += 4) {
    colours.insert(art.rgba[i] << 16 | art.rgba[i + 1] << 8 | art.rgba[i + 2]);
  }
  return colours.size();
}

TEST(Artwork, EveryPictureHasItsSizeAndContent) {
  struct Case {
    const char* name;
    Artwork art;
    int width, height;
  };
  const Case cases[] = {{"logo", SetupLogo(), 80, 60},
                        {"fatal banner", FatalBanner(), 256, 52},
                        {"warning banner", WarningBanner(), 256, 52},
                        {"icon", WindowIcon(), 32, 32}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.art.width, c.width) << c.name;
    EXPECT_EQ(c.art.height, c.height) << c.name;
    EXPECT_EQ(c.art.rgba.size(), static_cast<size_t>(c.width * c.height * 4)) << c.name;
    EXPECT_GT(ColourCount(c.art), 8u) << c.name;
  }
  EXPECT_NE(FatalBanner().rgba, WarningBanner().rgba);
}

}  // namespace
