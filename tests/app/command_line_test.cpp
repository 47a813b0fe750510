// Our own options: -mode's value, its errors, and the setup tables' modes.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/setup_dialog.h"
#include "support/test_arguments.h"

namespace {

TEST(ParseMode, ReadsSizeAndOptionalRefresh) {
  struct Case {
    const char* text;
    int width, height, refresh;
  };
  // A refresh of 0 comes both from a size with no "@" and from an explicit "@0". The two cannot be
  // told apart afterwards.
  for (const Case& c : {Case{"800x600", 800, 600, 0}, Case{"1024x768@75", 1024, 768, 75},
                        Case{"320x240@0", 320, 240, 0}}) {
    ChosenMode mode;
    ASSERT_TRUE(ParseMode(c.text, &mode)) << c.text;
    EXPECT_EQ(mode.width, c.width) << c.text;
    EXPECT_EQ(mode.height, c.height) << c.text;
    EXPECT_EQ(mode.refresh, c.refresh) << c.text;
  }
}

TEST(ParseMode, RefusesAnythingElseAndKeepsTheMode) {
  // These cover every way a value can fail. Parts are missing ("800x", "x600", "800x600@"), sizes
  // are zero or signed, or characters trail the value. Other cases use a capital X or a space, a
  // width of 70000, a refresh of 2000, or a number too large to hold.
  for (const char* text : {"", "800", "800x", "x600", "800x600@", "800x600@abc", "0x600", "800x0",
                           "-800x600", "800x-600", "800x600x", "800X600", "800 x600", "70000x600",
                           "800x600@2000", "99999999999999999999x1"}) {
    // The mode starts at 1, 2, 3 so that a parse which wrote some fields before failing is caught
    // on all three.
    ChosenMode mode{1, 2, 3};
    EXPECT_FALSE(ParseMode(text, &mode)) << '"' << text << '"';
    EXPECT_EQ(mode.width, 1);
    EXPECT_EQ(mode.height, 2);
    EXPECT_EQ(mode.refresh, 3);
  }
}

TEST(ReadModeOption, GivenValidMissingOrMalformed) {
  {
    // The upper-case slash form is found after an unrelated option, and its refresh 60 is kept.
    Arguments args({"vantaris", "-nofs", "/MODE", "800x600@60"});
    const ModeOption option = ReadModeOption();
    EXPECT_TRUE(option.given);
    EXPECT_TRUE(option.error.empty());
    EXPECT_EQ(option.mode.refresh, 60);
  }
  {
    Arguments args({"vantaris", "-nofs"});
    const ModeOption option = ReadModeOption();
    EXPECT_FALSE(option.given);
    EXPECT_TRUE(option.error.empty());
  }
  {
    Arguments args({"vantaris", "-mode"});
    // A -mode with nothing after it counts as given-but-wrong. It is not treated as absent.
    EXPECT_NE(ReadModeOption().error, "") << "a missing value is an error, not a silent dialog";
  }
  {
    Arguments args({"vantaris", "-mode", "big"});
    // The error quotes the refused value, quotes included.
    EXPECT_NE(ReadModeOption().error.find("\"big\""), std::string::npos);
  }
}

TEST(ReadQualityOption, AcceptsTheListedValuesOnly) {
  struct Case {
    std::vector<std::string> args;
    int antialias;
    int anisotropy;
    const char* error;  // a part of the message, or "" for none
  };
  // -aa takes only 2, 4 or 8, and -aniso takes 2 to 16. A refused or missing value leaves both at
  // 0, which means off. Giving only -aa leaves anisotropy at 0.
  const Case cases[] = {
      {{"vantaris"}, 0, 0, ""},
      {{"vantaris", "-aa", "4", "/ANISO", "16"}, 4, 16, ""},
      {{"vantaris", "-aa", "2", "-aniso", "2"}, 2, 2, ""},
      {{"vantaris", "-aa", "8"}, 8, 0, ""},
      {{"vantaris", "-aa", "3"}, 0, 0, "-aa wants 2, 4 or 8 samples a pixel, not \"3\""},
      {{"vantaris", "-aa", "16"}, 0, 0, "not \"16\""},
      {{"vantaris", "-aa", "4x"}, 0, 0, "not \"4x\""},
      {{"vantaris", "-aa"}, 0, 0, "-aa needs a value"},
      {{"vantaris", "-aniso", "1"}, 0, 0, "-aniso wants a degree from 2 to 16, not \"1\""},
      {{"vantaris", "-aniso", "17"}, 0, 0, "not \"17\""},
      {{"vantaris", "-aniso"}, 0, 0, "-aniso needs a value"},
  };
  for (const Case& c : cases) {
    Arguments args(c.args);
    const QualityOption option = ReadQualityOption();
    // The first argument after the program name labels each failure, or "(none)" for the empty
    // case.
    const std::string given = c.args.size() > 1 ? c.args[1] : "(none)";
    EXPECT_EQ(option.quality.antialiasSamples, c.antialias) << given;
    EXPECT_EQ(option.quality.anisotropy, c.anisotropy) << given;
    if (*c.error == '\0') {
      EXPECT_EQ(option.error, "") << given;
    } else {
      EXPECT_NE(option.error.find(c.error), std::string::npos) << option.error;
    }
  }
}

TEST(ReadRendererOption, NamesTheDriverOrTheLayer) {
  using platform::GLRenderer;
  struct Case {
    std::vector<std::string> args;
    GLRenderer renderer;
    const char* error;  // a part of the message, or "" for none
  };
  // An unknown or missing renderer name reports an error and still leaves the driver selected.
  const Case cases[] = {
      {{"vantaris"}, GLRenderer::kDriver, ""},
      {{"vantaris", "-renderer", "gl"}, GLRenderer::kDriver, ""},
      {{"vantaris", "-renderer", "gles"}, GLRenderer::kLayer, ""},
      {{"vantaris", "/RENDERER", "gles"}, GLRenderer::kLayer, ""},
      {{"vantaris", "-renderer", "vulkan"}, GLRenderer::kDriver, "-renderer wants gl or gles, not \"vulkan\""},
      {{"vantaris", "-renderer"}, GLRenderer::kDriver, "-renderer needs a name"},
  };
  for (const Case& c : cases) {
    Arguments args(c.args);
    const RendererOption option = ReadRendererOption();
    // Here the label is the renderer's value, the third argument, not the option name.
    const std::string given = c.args.size() > 2 ? c.args[2] : "(none)";
    EXPECT_EQ(option.renderer, c.renderer) << given;
    if (*c.error == '\0') {
      EXPECT_EQ(option.error, "") << given;
    } else {
      EXPECT_NE(option.error.find(c.error), std::string::npos) << option.error;
    }
  }
}

TEST(SetupTables, RowsGiveTheirModes) {
  // The two indexes are rows of kResolutions and kRefreshRates. Row 0 of the refresh list gives 0,
  // the driver's default.
  const ChosenMode first = ModeFromRows(0, 0);
  EXPECT_EQ(first.width, 640);
  EXPECT_EQ(first.height, 480);
  EXPECT_EQ(first.refresh, 0) << "accepting untouched lists gives the driver's default";
  // Rows 4 and 6 are the last of tables with 5 and 7 rows, which the size checks below confirm.
  const ChosenMode last = ModeFromRows(4, 6);
  EXPECT_EQ(last.width, 1280);
  EXPECT_EQ(last.height, 960);
  EXPECT_EQ(last.refresh, 100);
  EXPECT_EQ(std::size(kResolutions), 5u);
  EXPECT_EQ(std::size(kRefreshRates), 7u);
}

}  // namespace
