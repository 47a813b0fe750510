// The capture's options: picture rates as N or N/M, the -capture request with
// its size, rate and start order, and -from on its own.
#include "app/capture_options.h"

#include <gtest/gtest.h>

#include "support/test_arguments.h"

namespace {

// The expected numerator and denominator matter only for valid cases. Invalid ones leave them at 0
// and they go unchecked.
struct RateCase {
  const char* text;
  bool valid;
  int64_t numerator = 0;
  int64_t denominator = 0;
};

TEST(ParseFrameRate, ReadsWholeAndFractionalRatesFromOneToAThousand) {
  // The cases bound the range at both ends: 1 and 1000 pass, while 0 and 1001 fail. "1/2" fails
  // because half a picture a second is below one. "60/0" has no denominator, and the twenty-digit
  // value is too large for any rate.
  for (const RateCase& c : {RateCase{"60", true, 60, 1}, RateCase{"30000/1001", true, 30000, 1001},
                            RateCase{"1", true, 1, 1}, RateCase{"1000", true, 1000, 1},
                            RateCase{"25/1", true, 25, 1}, RateCase{"0", false}, RateCase{"1001", false},
                            RateCase{"1/2", false}, RateCase{"60/0", false}, RateCase{"-5", false},
                            RateCase{"60fps", false}, RateCase{"", false}, RateCase{"/5", false},
                            RateCase{"60/", false}, RateCase{"99999999999999999999", false}}) {
    // The 7/3 start shows whether a refused text wrote anything. A failed parse must leave the
    // numerator at 7.
    FrameRate rate{7, 3};
    EXPECT_EQ(ParseFrameRate(c.text, &rate), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(rate.numerator, c.numerator) << c.text;
      EXPECT_EQ(rate.denominator, c.denominator) << c.text;
    } else {
      EXPECT_EQ(rate.numerator, 7) << c.text << " leaves the rate as it was";
    }
  }
}

TEST(ReadCaptureRequest, NotGivenWithoutTheOption) {
  // `arguments` is never read by name; the readers below see the list it is built with.
  Arguments arguments({"vantaris", "-nofs", "-fps", "30"});
  // The capture request reads the mode option's result, so a -mode size becomes the capture size.
  const CaptureRequest request = ReadCaptureRequest(ReadModeOption());
  EXPECT_FALSE(request.given);
  EXPECT_TRUE(request.error.empty());
}

TEST(ReadCaptureRequest, TakesDefaultsOrTheGivenSizeRateAndStartOrder) {
  struct Case {
    std::vector<std::string> arguments;
    const char* output;
    int width, height, numerator, denominator, fromOrder;
  };
  const Case cases[] = {
      // Defaults: 640 x 480 at 60 pictures a second, from the start.
      {{"vantaris", "-capture", "show.mp4"}, "show.mp4", 640, 480, 60, 1, 0},
      {{"vantaris", "/MODE", "320x240@75", "-Capture", "frames", "-fps", "24000/1001", "-from", "12"},
       "frames", 320, 240, 24000, 1001, 12},
  };
  for (const Case& c : cases) {
    Arguments arguments(c.arguments);
    const CaptureRequest request = ReadCaptureRequest(ReadModeOption());
    ASSERT_TRUE(request.given) << c.output;
    EXPECT_TRUE(request.error.empty()) << request.error;
    EXPECT_EQ(request.settings.output, c.output);
    EXPECT_EQ(request.settings.width, c.width);
    EXPECT_EQ(request.settings.height, c.height);
    EXPECT_EQ(request.settings.rate.numerator, c.numerator);
    EXPECT_EQ(request.settings.rate.denominator, c.denominator);
    EXPECT_EQ(request.settings.fromOrder, c.fromOrder);
  }
}

TEST(ReadCaptureRequest, SaysWhatIsWrong) {
  struct Wrong {
    std::vector<std::string> arguments;
    const char* said;
  };
  // Each message is matched as a part of the error. The last case asks for a width one pixel past
  // the 8192 limit.
  for (const Wrong& wrong : {Wrong{{"vantaris", "-capture"}, "-capture needs a value"},
                             Wrong{{"vantaris", "-capture", ""}, "-capture needs a file or folder name"},
                             Wrong{{"vantaris", "-capture", "x", "-fps", "0"}, "-fps wants N or N/M"},
                             Wrong{{"vantaris", "-capture", "x", "-fps"}, "-fps needs a value"},
                             Wrong{{"vantaris", "-capture", "x", "-from", "-3"}, "-from wants a music order"},
                             Wrong{{"vantaris", "-capture", "x", "-mode", "8193x100"}, "at most 8192 pixels"}}) {
    Arguments arguments(wrong.arguments);
    const CaptureRequest request = ReadCaptureRequest(ReadModeOption());
    EXPECT_NE(request.error.find(wrong.said), std::string::npos) << request.error;
  }
}

TEST(ReadFromOption, OrdersFrom0To65535) {
  struct FromCase {
    const char* value;
    int order;
    bool valid;
  };
  // 65535 is the largest order accepted, and 65536 is refused. A refused value leaves the order at
  // 0.
  for (const FromCase& c : {FromCase{"0", 0, true}, FromCase{"50", 50, true}, FromCase{"65535", 65535, true},
                            FromCase{"65536", 0, false}, FromCase{"twelve", 0, false}, FromCase{"5x", 0, false}}) {
    Arguments arguments({"vantaris", "-from", c.value});
    const FromOption option = ReadFromOption();
    EXPECT_EQ(option.error.empty(), c.valid) << c.value << ": " << option.error;
    EXPECT_EQ(option.order, c.order) << c.value;
  }
  // With no -from at all the order is 0 with no error, the same as starting from the beginning.
  Arguments none({"vantaris"});
  EXPECT_EQ(ReadFromOption().order, 0);
  EXPECT_TRUE(ReadFromOption().error.empty());
}

}  // namespace
