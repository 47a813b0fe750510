// The whole show captured by the real program at 320 x 240 and 10 pictures a
// second into PNG pictures and a WAV, checked against the tune and the data set:
// it ends with the music, the sound is the whole song, the flash cues light the
// picture, the logo fades in from black, the title comes after order 50, two
// captures give the same bytes, and a capture started at an order shows what
// the whole show shows from there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "capture_run.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

const FrameRate kRate{10, 1};
constexpr int kSoundRate = 44100;
// The show's rectangles, as fractions of the screen: the logo's quad (half
// sizes 1.0666667 x 0.8) and the title's (0.6815 x 0.47) in the 1.1066667 x 0.83
// view of the z = 0 plane.
constexpr double kLogoRect[4] = {0.0181, 0.0181, 0.9819, 0.9819};
constexpr double kTitleRect[4] = {0.1921, 0.2169, 0.8079, 0.7831};
constexpr int kFlashOrders[] = {10, 14, 16, 19, 22, 26, 34, 36, 38, 39, 42, 43, 46, 47, 48};
constexpr int kTitleOrder = 50;
constexpr int kLaterStartOrder = 40;

std::vector<std::string> CaptureCommand(const fs::path& out, const std::vector<std::string>& more = {}) {
  std::vector<std::string> command = {VANTARIS_PROGRAM, "-rootpath", VANTARIS_DATA, "-capture", out.string(),
                                      "-mode", "320x240", "-fps", "10"};
  command.insert(command.end(), more.begin(), more.end());
  return command;
}

int64_t CountPictures(const fs::path& folder) {
  return std::count_if(fs::directory_iterator(folder), fs::directory_iterator(),
                       [](const fs::directory_entry& entry) { return entry.path().extension() == ".png"; });
}

// Everything the checks look at, made once for the whole program.
struct Captures {
  TempDir scratch;
  ProgramRun whole;
  ProgramRun again;
  ProgramRun later;  // from kLaterStartOrder
  TuneTimeline timeline;

  fs::path Whole() const { return scratch.Path() / "whole"; }
  fs::path Again() const { return scratch.Path() / "again"; }
  fs::path Later() const { return scratch.Path() / "later"; }
};

class CapturedShow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    captures_ = new Captures;
    captures_->whole = RunProgram(CaptureCommand(captures_->Whole()));
    captures_->again = RunProgram(CaptureCommand(captures_->Again()));
    captures_->later =
        RunProgram(CaptureCommand(captures_->Later(), {"-from", std::to_string(kLaterStartOrder)}));
    captures_->timeline = TimelineOf(VANTARIS_DATA, kRate);
  }
  static void TearDownTestSuite() {
    delete captures_;
    captures_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(captures_->whole.exitCode, 0) << captures_->whole.output;
    ASSERT_FALSE(captures_->timeline.orders.empty());
  }

  static Picture Shown(int64_t index) { return ReadPng(captures_->Whole() / PictureName(index)); }
  static const TuneTimeline& Timeline() { return captures_->timeline; }

  static Captures* captures_;
};

Captures* CapturedShow::captures_ = nullptr;

TEST_F(CapturedShow, EndsWithTheMusic) {
  const int64_t pictures = CountPictures(captures_->Whole());
  const double songPictures = static_cast<double>(Timeline().soundFrames) / kSoundRate * 10.0;
  EXPECT_LE(std::abs(static_cast<double>(pictures) - songPictures), 1.0)
      << pictures << " pictures for a song of " << songPictures / 10.0 << " s";
  EXPECT_EQ(pictures, static_cast<int64_t>(Timeline().orders.size()));
  EXPECT_NE(captures_->whole.output.find("captured " + std::to_string(pictures) + " pictures"),
            std::string::npos)
      << captures_->whole.output;
  EXPECT_EQ(Shown(pictures - 1).width, 320);
  EXPECT_EQ(Shown(pictures - 1).height, 240);
}

TEST_F(CapturedShow, SoundIsTheWholeSong) {
  const WavInfo sound = ReadWavInfo(captures_->Whole() / "sound.wav");
  ASSERT_TRUE(sound.valid);
  EXPECT_EQ(sound.sampleRate, kSoundRate);
  EXPECT_EQ(sound.channels, 2);
  EXPECT_EQ(sound.frames, Timeline().soundFrames);
  const double pictureSeconds = static_cast<double>(CountPictures(captures_->Whole())) / 10.0;
  EXPECT_NEAR(static_cast<double>(sound.frames) / kSoundRate, pictureSeconds, 0.1);
}

TEST_F(CapturedShow, FlashCuesLightThePicture) {
  for (int order : kFlashOrders) {
    const int64_t cue = FirstPictureOf(Timeline(), order);
    ASSERT_GT(cue, 0) << "order " << order;
    const double before = Shown(cue - 1).MeanLevel();
    const double at = Shown(cue).MeanLevel();
    EXPECT_GT(at, before + 40.0) << "order " << order << " at picture " << cue;
  }
}

TEST_F(CapturedShow, LogoFadesInFromBlackAndShowsAtFiveSeconds) {
  EXPECT_LT(Shown(0).MeanLevel(), 1.0);
  double previous = -1.0;
  for (int64_t index = 0; index <= 20; index += 5) {
    const double level = Shown(index).MeanLevel();
    EXPECT_GT(level, previous) << "picture " << index;
    previous = level;
  }
  const Picture logo = ReadDataPicture(VANTARIS_DATA, "vnt_logo.jpg");
  ASSERT_FALSE(logo.Empty());
  const auto [x0, y0, x1, y1] = kLogoRect;
  // The expanding circles pass over the logo: it is near the picture, not equal.
  const double atFiveSeconds = Shown(50).DifferenceOver(logo, x0, y0, x1, y1);
  EXPECT_LT(atFiveSeconds, 35.0);
  EXPECT_GT(Shown(0).DifferenceOver(logo, x0, y0, x1, y1), atFiveSeconds + 20.0) << "black";
  EXPECT_GT(Shown(300).DifferenceOver(logo, x0, y0, x1, y1), atFiveSeconds + 20.0) << "after the logo's end";
}

TEST_F(CapturedShow, TitleComesAfterOrder50) {
  const Picture title = ReadDataPicture(VANTARIS_DATA, "vnt2_t.jpg");
  ASSERT_FALSE(title.Empty());
  const int64_t start = FirstPictureOf(Timeline(), kTitleOrder);
  ASSERT_GT(start, 0);
  const auto [x0, y0, x1, y1] = kTitleRect;
  std::vector<double> before;
  std::vector<double> after;
  for (int64_t index = start - 50; index < start; ++index) before.push_back(Shown(index).DifferenceOver(title, x0, y0, x1, y1));
  // From the end of its fade-in (half a second) to the start of its fade-out.
  for (int64_t index = start + 6; index < start + 120; ++index) after.push_back(Shown(index).DifferenceOver(title, x0, y0, x1, y1));
  std::sort(after.begin(), after.end());
  EXPECT_GT(*std::min_element(before.begin(), before.end()), 30.0);
  EXPECT_LT(after[after.size() / 2], 15.0) << "the median picture shows the title";
}

TEST_F(CapturedShow, TwoCapturesGiveTheSameBytes) {
  ASSERT_EQ(captures_->again.exitCode, 0) << captures_->again.output;
  const int64_t pictures = CountPictures(captures_->Whole());
  ASSERT_EQ(CountPictures(captures_->Again()), pictures);
  EXPECT_EQ(ReadFileBytes(captures_->Whole() / "sound.wav"), ReadFileBytes(captures_->Again() / "sound.wav"));
  int64_t differing = 0;
  for (int64_t index = 0; index < pictures; ++index) {
    const std::string name = PictureName(index);
    if (ReadFileBytes(captures_->Whole() / name) != ReadFileBytes(captures_->Again() / name)) ++differing;
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(CapturedShow, StartingAtAnOrderShowsWhatTheWholeShowShowsFromThere) {
  ASSERT_EQ(captures_->later.exitCode, 0) << captures_->later.output;
  const int64_t first = FirstPictureOf(Timeline(), kLaterStartOrder);
  const int64_t pictures = CountPictures(captures_->Later());
  ASSERT_EQ(first + pictures, CountPictures(captures_->Whole()));
  int64_t differing = 0;
  for (int64_t index = 0; index < pictures; ++index) {
    if (ReadFileBytes(captures_->Later() / PictureName(index)) !=
        ReadFileBytes(captures_->Whole() / PictureName(first + index))) {
      ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  const std::vector<unsigned char> whole = ReadFileBytes(captures_->Whole() / "sound.wav");
  const std::vector<unsigned char> later = ReadFileBytes(captures_->Later() / "sound.wav");
  const size_t skipped = static_cast<size_t>(kRate.AudioFramesAt(first, kSoundRate)) * 4;
  ASSERT_EQ(later.size(), whole.size() - skipped);
  EXPECT_TRUE(std::equal(later.begin() + 44, later.end(), whole.begin() + 44 + static_cast<long>(skipped)));
}

}  // namespace
