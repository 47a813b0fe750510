// The random numbers of the show do not depend on how long its start took: the
// stage tree made afresh after the unseen rehearsal (and after a seek) draws the
// logo's circles and the blob surfaces' paths that a tree initialised at the
// millisecond clock's first reading draws, and a show started at an order draws
// the same numbers whether it was started there or sought there, and whether its
// clock is a capture's (still until pictures pass) or one that runs on while the
// data loads. Run in this process on the offscreen driver with the offline sound
// output, from the generated data set.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "io/xf.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "stages/blob_surface_stage.h"
#include "stages/logo_stage.h"
#include "stages/stage_memory.h"

namespace audio = platform::audio;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr uint32_t kFirstReading = 1000;
// A clock that moves this much between two readings: every stage tree that reads
// it reads another value.
constexpr uint32_t kMillisecondsPerReading = 250;
// An order where the second blob surface is under way.
constexpr int kLaterOrder = 40;

int64_t IgnoreMessages(platform::Window*, uint32_t, uint64_t, int64_t) { return 0; }

// What the random generator decided in a stage tree: the logo's circles (size
// and place) and every blob's place, angle and speed on both surfaces.
std::vector<float> DrawnNumbers(const DemoStage& demo) {
  std::vector<float> numbers;
  const auto& logo = static_cast<const LogoStage&>(*demo.children[DemoStage::kLogo]);
  for (const CircleParticle& circle : logo.particles) numbers.insert(numbers.end(), {circle.size, circle.x, circle.y});
  for (const int slot : {DemoStage::kFirstBlobSurface, DemoStage::kSecondBlobSurface}) {
    const auto& surface = static_cast<const BlobSurfaceStage&>(*demo.children[slot]);
    for (const Blob& blob : surface.blobs) numbers.insert(numbers.end(), {blob.x, blob.y, blob.angle, blob.speed});
  }
  return numbers;
}

// The millisecond clock reads `first`, then moves on by `step` at every reading.
void MillisecondsFrom(uint32_t first, uint32_t step) {
  platform::OverrideMilliseconds([reading = first, step]() mutable {
    const uint32_t now = reading;
    reading += step;
    return now;
  });
}

class StartRandomNumbers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(platform::StartVideo(), platform::VideoKind::kNone);
    XF_SetSearchPath(VANTARIS_DATA);
    audio::SelectOutput(audio::Output::kOffline);
    ASSERT_TRUE(audio::Init(-1, audio::kSampleRate, 16));
    audio::Start();
    window_ = platform::CreateAppWindow("random", kWidth, kHeight, platform::ImageView{}, IgnoreMessages);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    platform::DestroyAppWindow(window_);
    audio::Free();
    audio::SelectOutput(audio::Output::kDevice);
    platform::OverrideMilliseconds({});
  }

  // The numbers of the show's tree once the engine has started at `fromOrder`,
  // and, when `seekTo` is given, after a seek there.
  std::vector<float> NumbersAfterTheStart(int fromOrder, int seekTo = -1) {
    Engine engine(EngineSettings{window_, kWidth, kHeight, 0, false, fromOrder, PictureQuality{}});
    engine.Frame();
    EXPECT_EQ(engine.state, Engine::kRun);
    if (seekTo >= 0) engine.SeekToOrder(seekTo);
    std::vector<float> numbers = DrawnNumbers(*engine.demo);
    engine.state = Engine::kStop;
    engine.Frame();
    return numbers;
  }

  platform::Window* window_ = nullptr;
};

TEST_F(StartRandomNumbers, TheRenewedTreeDrawsWhatATreeInitialisedAtTheFirstReadingDraws) {
  MillisecondsFrom(kFirstReading, kMillisecondsPerReading);
  const std::vector<float> shown = NumbersAfterTheStart(0);

  // A tree alone, initialised with the clock standing at its first reading.
  GLDisplay display;
  ASSERT_EQ(display.Open(window_, kWidth, kHeight, 16, 0, 0), 0);
  platform::OverrideMilliseconds([] { return kFirstReading; });
  ResetStageMemory();
  DemoStage first;
  ASSERT_EQ(first.Init(), 0);
  const std::vector<float> expected = DrawnNumbers(first);
  first.ReleaseGLObjects();
  first.Free();
  display.Close();

  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(shown, expected);
}

TEST_F(StartRandomNumbers, AnOrderStartedOrSoughtUnderEitherClockDrawsTheSameNumbers) {
  // A capture's millisecond clock stands at 0 until its pictures pass.
  platform::OverrideMilliseconds([] { return uint32_t{0}; });
  const std::vector<float> captured = NumbersAfterTheStart(kLaterOrder);
  // A live show's clock reads 0 first (nothing reads it before the credits) and
  // runs on while everything loads and rehearses.
  MillisecondsFrom(0, kMillisecondsPerReading);
  const std::vector<float> live = NumbersAfterTheStart(kLaterOrder);
  MillisecondsFrom(0, kMillisecondsPerReading);
  const std::vector<float> sought = NumbersAfterTheStart(0, kLaterOrder);

  ASSERT_FALSE(captured.empty());
  EXPECT_EQ(live, captured);
  EXPECT_EQ(sought, captured);
}

}  // namespace
