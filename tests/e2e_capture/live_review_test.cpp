// Reviewing the live show: a seek to an order gives, from its first picture on,
// exactly the show started there (-from), forwards and backwards, also after
// stages have ended, and leaves no texture or display list of the stages it gave
// up behind; a loop's turn brings the stages back to the loop's start as
// well; a pause holds the picture, every stage's clock and the music, and a step
// moves them one picture on. Run in this process on the offscreen driver with
// the offline sound output (nothing moves unless the test renders it), a clock
// driven by hand and a fixed millisecond clock, from the generated data set.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "io/xf.h"
#include "platform/audio.h"
#include "platform/capture_surface.h"
#include "platform/clock.h"
#include "platform/gl.h"
#include "platform/window.h"

namespace audio = platform::audio;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kPicturesASecond = 60;
constexpr uint64_t kFramesAPicture = audio::kSampleRate / kPicturesASecond;

int64_t IgnoreMessages(platform::Window*, uint32_t, uint64_t, int64_t) { return 0; }

// The textures and display lists alive in the current context (names are small
// numbers handed out in turn).
struct GLObjects {
  int textures = 0;
  int lists = 0;
};

GLObjects LiveGLObjects() {
  constexpr GLuint kHighestName = 20000;
  GLObjects live;
  for (GLuint name = 1; name <= kHighestName; ++name) {
    live.textures += glIsTexture(name) ? 1 : 0;
    live.lists += glIsList(name) ? 1 : 0;
  }
  return live;
}

// The engine on an offscreen window, its clock counting the pictures the test
// lets pass.
class ReviewedShow {
 public:
  explicit ReviewedShow(int fromOrder) {
    window_ = platform::CreateAppWindow("review", kWidth, kHeight, platform::ImageView{}, IgnoreMessages);
    engine_ = std::make_unique<Engine>(EngineSettings{window_, kWidth, kHeight, 0, false, fromOrder, PictureQuality{}});
    engine_->timer = std::make_unique<Timer>(CounterSource{
        [](uint64_t* frequency) {
          *frequency = kPicturesASecond;
          return true;
        },
        [this](uint64_t* count) {
          *count = pictures_ + 1;  // a counter never reads 0
          return true;
        },
        [] { return uint32_t{0}; }});
    engine_->Frame();
  }
  ~ReviewedShow() {
    engine_->state = Engine::kStop;
    engine_->Frame();
    engine_.reset();
    platform::DestroyAppWindow(window_);
  }

  Engine& engine() { return *engine_; }
  // Lets one picture's time and sound pass.
  void Pass() {
    ++pictures_;
    std::vector<int16_t> samples(kFramesAPicture * audio::kChannels);
    audio::RenderOffline(samples.data(), kFramesAPicture);
  }
  // Draws the next picture and reads it back.
  std::vector<uint8_t> Draw() {
    engine_->Frame();
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    platform::ReadPicture(kWidth, kHeight, rgba.data());
    return rgba;
  }
  uint32_t MusicPosition() { return audio::ChannelGetPosition(engine_->music->music); }

 private:
  platform::Window* window_ = nullptr;
  std::unique_ptr<Engine> engine_;
  uint64_t pictures_ = 0;
};

class LiveReview : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(platform::StartVideo(), platform::VideoKind::kNone);
    XF_SetSearchPath(VANTARIS_DATA);
    // The credits seed the stages' random numbers from this clock.
    platform::OverrideMilliseconds([] { return uint32_t{4321}; });
    audio::SelectOutput(audio::Output::kOffline);
    ASSERT_TRUE(audio::Init(-1, audio::kSampleRate, 16));
    audio::Start();
  }
  void TearDown() override {
    audio::Free();
    audio::SelectOutput(audio::Output::kDevice);
    platform::OverrideMilliseconds({});
  }

  // The first picture of the show started at `order`, and the GL objects then.
  static std::vector<uint8_t> FirstPictureFrom(int order, GLObjects* objects = nullptr) {
    ReviewedShow show(order);
    EXPECT_EQ(show.engine().state, Engine::kRun);
    std::vector<uint8_t> picture = show.Draw();
    if (objects != nullptr) *objects = LiveGLObjects();
    return picture;
  }
};

struct SeekCase {
  int fromOrder;  // where the show starts
  int played;     // pictures it plays there before the seek
  int toOrder;
};

TEST_F(LiveReview, SeekGivesTheShowStartedThere) {
  // Back over ended stages (the logo is gone by order 40), and forwards past
  // several triggers.
  for (const SeekCase& seek : {SeekCase{40, 30, 6}, SeekCase{6, 30, 36}}) {
    GLObjects expectedObjects;
    const std::vector<uint8_t> expected = FirstPictureFrom(seek.toOrder, &expectedObjects);
    ASSERT_GT(expectedObjects.textures, 0);
    ReviewedShow show(seek.fromOrder);
    std::vector<uint8_t> played;
    for (int picture = 0; picture < seek.played; ++picture) {
      played = show.Draw();
      show.Pass();
    }
    ASSERT_FALSE(played == expected) << "the orders look alike: the test would prove nothing";
    const int32_t reached = show.engine().SeekToOrder(seek.toOrder);
    EXPECT_EQ(reached >> 16, seek.toOrder);
    const std::vector<uint8_t> picture = show.Draw();
    EXPECT_TRUE(picture == expected) << "from " << seek.fromOrder << " to " << seek.toOrder;
    EXPECT_EQ(show.engine().demo->musicPos, reached);
    const GLObjects objects = LiveGLObjects();
    EXPECT_EQ(objects.textures, expectedObjects.textures) << "textures of the stages given up are left";
    EXPECT_EQ(objects.lists, expectedObjects.lists) << "display lists of the stages given up are left";
  }
}

TEST_F(LiveReview, LoopTurnBringsTheStagesBackToTheLoopStart) {
  constexpr int kOrder = 10;
  const std::vector<uint8_t> expected = FirstPictureFrom(kOrder);
  ReviewedShow show(kOrder);
  show.Draw();
  show.engine().SetLoop(kOrder, kOrder);
  // Play on until the music has turned round; the clock stays at the start, so
  // after the turn the stages see what a show started there sees.
  std::vector<int16_t> samples(kFramesAPicture * audio::kChannels);
  for (uint32_t last = show.MusicPosition();; ) {
    audio::RenderOffline(samples.data(), 16);
    const uint32_t now = show.MusicPosition();
    if ((now >> 16) < (last >> 16)) break;  // the row went back
    last = now;
  }
  EXPECT_TRUE(show.Draw() == expected);
  EXPECT_EQ(show.engine().demo->musicPos >> 16, kOrder);
}

// A stage's clock: its local time.
std::vector<float> LocalTimes(const DemoStage& demo) {
  std::vector<float> times;
  for (const auto& child : demo.children) times.push_back(child->localTime);
  return times;
}

TEST_F(LiveReview, PauseHoldsPictureClocksAndMusicAndStepMovesOnePicture) {
  ReviewedShow show(10);
  show.Draw();
  show.Pass();
  const std::vector<uint8_t> before = show.Draw();
  show.engine().SetPaused(true);
  const std::vector<float> times = LocalTimes(*show.engine().demo);
  const uint32_t position = show.MusicPosition();
  for (int picture = 0; picture < kPicturesASecond; ++picture) show.Pass();
  EXPECT_TRUE(show.Draw() == before);
  EXPECT_EQ(LocalTimes(*show.engine().demo), times);
  EXPECT_EQ(show.MusicPosition(), position);

  const float shown = show.engine().ShowTime();
  show.engine().StepFrame();
  show.Draw();
  EXPECT_FLOAT_EQ(show.engine().ShowTime(), shown + 1.0f / kPicturesASecond);
  EXPECT_FLOAT_EQ(show.engine().demo->children[DemoStage::kBackdropGroup]->localTime,
                  times[DemoStage::kBackdropGroup] + 1.0f / kPicturesASecond);

  show.engine().SetPaused(false);
  for (int picture = 0; picture < kPicturesASecond; ++picture) show.Pass();
  show.Draw();
  EXPECT_NEAR(show.engine().demo->children[DemoStage::kBackdropGroup]->localTime,
              times[DemoStage::kBackdropGroup] + 1.0f + 1.0f / kPicturesASecond, 1e-3);
  EXPECT_NE(show.MusicPosition(), position);
}

}  // namespace
