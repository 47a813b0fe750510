// The shell over a fake message handler: the window procedure's actions and its
// forwarding, the idle step, and the message loop, which runs frames only while
// the window is active and waits for the system otherwise.
#include "app/shell.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/error_report.h"
#include "platform/window.h"
#include "support/quit_message.h"

namespace {

// FakeHandler records every message it is handed, in order, and returns 1 when consume is set, so
// a test can see whether the shell passes the handler's result back; Frame counts its calls and
// lets a test act at a chosen frame, for instance by posting a quit.
class FakeHandler : public platform::MessageHandler {
 public:
  int HandleMessage(platform::Window*, uint32_t message, uint64_t, int64_t) override {
    received.push_back(message);
    return consume ? 1 : 0;
  }
  void Frame() override {
    ++frames;
    // onFrame gets the count after the increment, so the first frame sees 1.
    if (onFrame) onFrame(frames);
  }

  std::vector<uint32_t> received;
  bool consume = false;
  int frames = 0;
  std::function<void(int)> onFrame;
};

class ShellTest : public ::testing::Test {
 protected:
  // Each test starts with a fresh Shell and its own window whose procedure is
  // ShellWindowProcedure, so Send and Post reach the shell's code, with the fake handler in slot
  // 0.
  void SetUp() override {
    ASSERT_NE(platform::StartVideo(), platform::VideoKind::kNone);
    // Any quit code left by an earlier test is taken away here, so it cannot end this test's loop.
    Drain();
    TheShell() = Shell{};
    shell().window = platform::CreateAppWindow("shell", 64, 48, platform::ImageView{},
                                               ShellWindowProcedure);
    ASSERT_NE(shell().window, nullptr);
    shell().handlers[0] = &handler_;
  }
  // The shell is reset and the quit code taken away again, so state from one test never reaches
  // the next.
  void TearDown() override {
    platform::DestroyAppWindow(shell().window);
    TheShell() = Shell{};
    Drain();
  }

  static Shell& shell() { return TheShell(); }

  static void Drain() { TakeQuitCode(); }

  // Send returns the window procedure's result at once; Post only queues the message for the loop
  // or for RunOneTurn.
  int64_t Send(uint32_t message, uint64_t wParam = 0, int64_t lParam = 0) {
    return platform::SendMessage(shell().window, message, wParam, lParam);
  }
  void Post(uint32_t message, uint64_t wParam = 0, int64_t lParam = 0) {
    platform::PostMessage(shell().window, message, wParam, lParam);
  }

  FakeHandler handler_;
};

// Closing is handled inside the shell: the send returns 0, the window pointer is cleared, the
// handler sees neither the close nor the destroy, and a quit with code 0 is left waiting.
TEST_F(ShellTest, CloseDestroysTheWindowWhichPostsQuit) {
  EXPECT_EQ(Send(platform::kMsgClose), 0);
  EXPECT_EQ(shell().window, nullptr);
  EXPECT_TRUE(handler_.received.empty()) << "close and destroy are not handed on";
  EXPECT_EQ(TakeQuitCode(), 0);
}

TEST_F(ShellTest, ActivateFollowsTheLowWordAndIsHandedOn) {
  // The 0x10000 in the high word must not matter: only the low word, kActive or kInactive, sets
  // shell().active.
  Send(platform::kMsgActivate, 0x10000 | platform::kActive);
  EXPECT_EQ(shell().active, 1);
  Send(platform::kMsgActivate, 0x10000 | platform::kInactive);
  EXPECT_EQ(shell().active, 0);
  EXPECT_EQ(handler_.received, (std::vector<uint32_t>{platform::kMsgActivate, platform::kMsgActivate}));
}

TEST_F(ShellTest, OtherMessagesReachTheHandlerWhichMayConsumeThem) {
  // Size is handed to the handler, and with consume false its 0 comes back; with consume true the
  // key press returns 1.
  EXPECT_EQ(Send(platform::kMsgSize, 0, platform::SizeParam(64, 48)), 0);
  handler_.consume = true;
  EXPECT_EQ(Send(platform::kMsgKeyDown, platform::kKeyEscape), 1);
  EXPECT_EQ(handler_.received, (std::vector<uint32_t>{platform::kMsgSize, platform::kMsgKeyDown}));
  shell().handlers[0] = nullptr;
  // With slot 0 empty the message still gets a result of 0.
  EXPECT_EQ(Send(platform::kMsgSize), 0) << "no handler yet";
}

TEST_F(ShellTest, IdleStepRunsTheFrameOfSlotZeroOnly) {
  IdleStep();
  EXPECT_EQ(handler_.frames, 1);
  shell().currentHandler = 1;
  testing::internal::CaptureStderr();
  IdleStep();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(handler_.frames, 1);
  EXPECT_NE(err.find("File: main, line #18: Dangerous: Stage number is too big!!!"),
            std::string::npos)
      << err;
  EXPECT_EQ(TakeQuitCode(), kFatalExitCode);
}

TEST_F(ShellTest, InactiveLoopRunsNoFramesNotEvenForTheQuit) {
  // An inactive window still has its messages dispatched to the handler, and the loop returns the
  // quit's code, 3, yet no frame runs.
  Post(platform::kMsgActivate, platform::kInactive);
  Post(platform::kMsgSize, 0, platform::SizeParam(64, 48));
  platform::PostQuitMessage(3);
  EXPECT_EQ(RunMessageLoop(), 3);
  EXPECT_EQ(handler_.frames, 0);
  EXPECT_EQ(handler_.received, (std::vector<uint32_t>{platform::kMsgActivate, platform::kMsgSize}));
}

TEST_F(ShellTest, ActiveLoopRunsFramesWhileTheQueueIsEmpty) {
  Post(platform::kMsgActivate, platform::kActive);
  // The third frame posts the quit, and the loop returns 0 after exactly three frames, so the quit
  // is seen before a fourth frame could run.
  handler_.onFrame = [](int frame) {
    if (frame == 3) platform::PostQuitMessage(0);
  };
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_EQ(handler_.frames, 3);
}

// After the first frame deactivates the window, the loop must block waiting for the system rather
// than spin frames; the SDL_QUIT pushed from another thread 200 ms later wakes it, the window is
// destroyed, and the loop ends with code 0.
TEST_F(ShellTest, LoopWaitsForTheSystemAfterLosingTheFocus) {
  Post(platform::kMsgActivate, platform::kActive);
  handler_.onFrame = [this](int) { Post(platform::kMsgActivate, platform::kInactive); };
  // Some time later the user closes the window (the system's request to end).
  std::thread user([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  });
  const int exitCode = RunMessageLoop();
  user.join();
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(handler_.frames, 1) << "no frame ran while the window was inactive";
  EXPECT_EQ(shell().window, nullptr);
}

TEST_F(ShellTest, QuitBeforeTheLoopEndsItAtOnce) {
  Post(platform::kMsgActivate, platform::kActive);
  platform::PostQuitMessage(kFatalExitCode);
  // The quit is already queued behind the activation; even with active set directly, the loop
  // returns kFatalExitCode before any frame.
  shell().active = 1;
  EXPECT_EQ(RunMessageLoop(), kFatalExitCode);
  EXPECT_EQ(handler_.frames, 0);
}

TEST_F(ShellTest, TurnDispatchesWhatWaitsThenRunsOneFrame) {
  Post(platform::kMsgActivate, platform::kActive);
  Post(platform::kMsgSize, 0, platform::SizeParam(64, 48));
  int exitCode = -1;
  // A turn first dispatches every queued message, here activate then size, then runs one frame
  // because the window is now active; exitCode is only written when a turn ends the program.
  EXPECT_TRUE(RunOneTurn(&exitCode));
  EXPECT_EQ(handler_.received, (std::vector<uint32_t>{platform::kMsgActivate, platform::kMsgSize}));
  EXPECT_EQ(handler_.frames, 1);
  EXPECT_TRUE(RunOneTurn(&exitCode));
  EXPECT_EQ(handler_.frames, 2) << "one frame a turn";
  EXPECT_EQ(exitCode, -1);
}

TEST_F(ShellTest, TurnsOfAnInactiveWindowRunNoFrames) {
  Post(platform::kMsgActivate, platform::kInactive);
  int exitCode = -1;
  // Both turns return true but run no frame, since the window is inactive.
  EXPECT_TRUE(RunOneTurn(&exitCode));
  EXPECT_TRUE(RunOneTurn(&exitCode));
  EXPECT_EQ(handler_.frames, 0);
}

TEST_F(ShellTest, TurnEndsAtTheQuitWithItsCodeAndRunsNoFrame) {
  Post(platform::kMsgActivate, platform::kActive);
  handler_.onFrame = [](int) { platform::PostQuitMessage(kFatalExitCode); };
  int exitCode = -1;
  // The quit posted by the first turn's frame is found by the second turn, which returns false,
  // stores the code, and runs no frame.
  EXPECT_TRUE(RunOneTurn(&exitCode)) << "the quit comes from this turn's frame";
  EXPECT_FALSE(RunOneTurn(&exitCode));
  EXPECT_EQ(exitCode, kFatalExitCode);
  EXPECT_EQ(handler_.frames, 1);
}

}  // namespace
