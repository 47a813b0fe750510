// The engine's state machine: the music position handed to the stages, Esc
// before the first frame, the stop steps running once, a missing music file
// stopping the start, and the projection after a size change.
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/window.h"
#include "support/gl_test_context.h"
#include "support/quit_message.h"
#include "support/test_files.h"

namespace {

TEST(MusicPosition, SwapsTheAudioLayersHalves) {
  // The input holds 10 in its high 16 bits and 3 in its low 16 bits, and the result is 0x0003000A,
  // with 3 high and 10 low; zero maps to zero.
  EXPECT_EQ(MusicPosition(10u << 16 | 3u), 0x0003000A);
  EXPECT_EQ(MusicPosition(0u), 0);
  EXPECT_EQ(MusicPosition(0x003F0050u), 0x0050003F);
}

// An engine on a real window of the offscreen driver, in a folder with no data.
class EngineTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    // The window procedure given here returns 0 for every message, and the tests call
    // engine_->HandleMessage directly instead of going through the window.
    window_ = platform::CreateAppWindow("engine", kWidth, kHeight, platform::ImageView{},
                                        [](platform::Window*, uint32_t, uint64_t, int64_t) {
                                          return int64_t{0};
                                        });
    ASSERT_NE(window_, nullptr);
    // Taking the quit code here, and again in TearDown, means each test's reads see only what the
    // engine itself posted.
    TakeQuitCode();
    engine_ = std::make_unique<Engine>(EngineSettings{window_, kWidth, kHeight, 0, false, 0, PictureQuality{}});
  }
  void TearDown() override {
    // The display is closed before the engine is destroyed, and the window is destroyed after the
    // engine that holds it.
    engine_->display->Close();
    engine_.reset();
    platform::DestroyAppWindow(window_);
    TakeQuitCode();
    GLTest::TearDown();
  }

  // Runs a frame with standard error captured.
  std::string FrameOutput() {
    testing::internal::CaptureStderr();
    engine_->Frame();
    return testing::internal::GetCapturedStderr();
  }

  // Kept alive for the whole test, so the engine runs in a folder with no data files.
  TempDir emptyFolder_{true};
  platform::Window* window_ = nullptr;
  std::unique_ptr<Engine> engine_;
};

TEST_F(EngineTest, EscBeforeTheFirstFrameStopsOnceAndOpensNothing) {
  EXPECT_EQ(engine_->HandleMessage(window_, platform::kMsgKeyDown, platform::kKeyEscape, 0), 0);
  EXPECT_EQ(engine_->state, Engine::kStop);
  // This first Frame after the stop runs the stop steps: it opens no display and posts quit code
  // 0.
  engine_->Frame();
  EXPECT_FALSE(engine_->display->IsOpen());
  EXPECT_EQ(TakeQuitCode(), 0);
  // TakeQuitCode gives -1 when nothing is waiting, so this second Frame posted no further quit.
  engine_->Frame();
  EXPECT_EQ(TakeQuitCode(), -1) << "the stop steps run once";
}

TEST_F(EngineTest, OtherKeysAndMessagesChangeNothing) {
  EXPECT_EQ(engine_->HandleMessage(window_, platform::kMsgKeyDown, 'A', 0), 0);
  EXPECT_EQ(engine_->HandleMessage(window_, platform::kMsgActivate, platform::kActive, 0), 0);
  EXPECT_EQ(engine_->state, Engine::kStart);
}

TEST_F(EngineTest, MissingMusicStopsTheStartWithAFatalReport) {
  // On the first frame in kStart the music load fails in the empty folder, and a critical error
  // goes to standard error.
  const std::string err = FrameOutput();
  EXPECT_NE(err.find("CRITICAL ERROR: File: Engine, line #104: File not found."), std::string::npos)
      << err;
  EXPECT_EQ(engine_->state, Engine::kStart);
  EXPECT_TRUE(engine_->display->IsOpen()) << "the display stays open until the process ends";
  // Quit code 1 is posted, but the state is left at kStart.
  EXPECT_EQ(TakeQuitCode(), 1);
}

TEST_F(EngineTest, SizeChangeSetsViewportAndProjection) {
  FrameOutput();
  engine_->HandleMessage(window_, platform::kMsgSize, 0, platform::SizeParam(640, 0));
  EXPECT_EQ(engine_->clientWidth, 640);
  EXPECT_EQ(engine_->clientHeight, 0);
  // focal is cot 22.5° ≈ 2.414, the vertical scale of a 45° field of view; m[0] is focal over the
  // aspect ratio, 2.414 / 640 ≈ 0.00377 once the height 0 is treated as 1.
  const float focal = 1.0f / std::tan(22.5f * 3.14159265f / 180.0f);
  const auto m = ReadMatrix(GL_PROJECTION_MATRIX);
  EXPECT_NEAR(m[0], focal / 640.0f, 1e-6f) << "a height of 0 counts as 1";
  EXPECT_NEAR(m[5], focal, 1e-4f);
}

TEST_F(EngineTest, SizeChangeBeforeTheDisplayOpensIsOnlyRemembered) {
  // No frame has run, so the display is still closed and the new size is only stored in
  // clientWidth and clientHeight.
  engine_->HandleMessage(window_, platform::kMsgSize, 0, platform::SizeParam(800, 600));
  EXPECT_EQ(engine_->clientWidth, 800);
  EXPECT_EQ(engine_->clientHeight, 600);
  EXPECT_FALSE(engine_->display->IsOpen());
}

}  // namespace
