// The live show started at a music order (-from): the engine brings the stages
// there unseen, its clock then reads the order's time, and the first picture it
// draws shows that order. Run in this process on the offscreen driver, with the
// silent sound output, from the generated data set.
#include <gtest/gtest.h>

#include "capture_run.h"
#include "engine/engine.h"
#include "io/xf.h"
#include "platform/audio.h"
#include "platform/window.h"

namespace audio = platform::audio;

namespace {

constexpr int kStartOrder = 50;
// The engine brings the stages forward in sixtieths of a second.
const FrameRate kFastForwardRate{60, 1};

int64_t IgnoreMessages(platform::Window*, uint32_t, uint64_t, int64_t) { return 0; }

TEST(LiveStart, TheShowBeginsAtTheOrderWithItsClockThere) {
  const TuneTimeline timeline = TimelineOf(VANTARIS_DATA, kFastForwardRate);
  const int64_t first = FirstPictureOf(timeline, kStartOrder);
  ASSERT_GT(first, 0);

  ASSERT_NE(platform::StartVideo(), platform::VideoKind::kNone);
  XF_SetSearchPath(VANTARIS_DATA);
  audio::SelectOutput(audio::Output::kSilent);
  ASSERT_TRUE(audio::Init(-1, audio::kSampleRate, 16));
  audio::Start();
  platform::Window* window = platform::CreateAppWindow("live", 160, 120, platform::ImageView{}, IgnoreMessages);
  ASSERT_NE(window, nullptr);
  {
    Engine engine(EngineSettings{window, 160, 120, 0, false, kStartOrder, PictureQuality{}});
    engine.Frame();
    ASSERT_EQ(engine.state, Engine::kRun);
    EXPECT_FLOAT_EQ(engine.timer->baseTime, static_cast<float>(kFastForwardRate.TimeAt(first)));
    engine.Frame();
    EXPECT_EQ(engine.demo->musicPos >> 16, kStartOrder);
    EXPECT_GE(engine.timer->currentTime, engine.timer->baseTime);
    engine.state = Engine::kStop;
    engine.Frame();
  }
  platform::DestroyAppWindow(window);
  audio::Free();
  audio::SelectOutput(audio::Output::kDevice);
}

}  // namespace
