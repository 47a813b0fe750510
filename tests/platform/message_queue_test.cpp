// The message queue: order, the quit message and its exit code, peeking, and
// dispatching to a window's procedure; windows send create and destroy, and a
// destroyed window's queued messages are forgotten.
#include <gtest/gtest.h>

#include <vector>

#include "platform/messages.h"
#include "platform/window.h"

namespace {

using platform::Message;

// Every call Recorder receives, in order. SetUp clears it, so each test sees only the calls made
// by its own windows.
std::vector<Message> gReceived;

// Window procedure for the test windows. It records each call and returns 7, so a test can see
// that DispatchMessage hands back the procedure's own result.
int64_t Recorder(platform::Window* window, uint32_t id, uint64_t wParam, int64_t lParam) {
  gReceived.push_back({window, id, wParam, lParam});
  return 7;
}

class MessageQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Video must be started before the queue is used. Drain then removes anything an earlier test
    // left queued.
    ASSERT_NE(platform::StartVideo(), platform::VideoKind::kNone);
    Drain();
    gReceived.clear();
  }
  void TearDown() override { Drain(); }

  // Removes every queued message without dispatching it, so none of them reaches a window
  // procedure.
  static void Drain() {
    Message message;
    while (platform::PeekMessage(&message, true)) {
    }
  }

  // Removes everything queued and returns the ids, oldest first.
  static std::vector<uint32_t> TakeAllIds() {
    std::vector<uint32_t> ids;
    Message message;
    while (platform::PeekMessage(&message, true)) ids.push_back(message.id);
    return ids;
  }
};

// The quit is posted before the key, yet the key comes first. Of the two quit codes, the first (1)
// is kept and the later 0 is ignored.
TEST_F(MessageQueueTest, QuitComesAfterQueuedMessagesAndKeepsTheFirstCode) {
  platform::PostMessage(nullptr, platform::kMsgSize, 0, 1);
  platform::PostQuitMessage(1);
  platform::PostQuitMessage(0);
  platform::PostMessage(nullptr, platform::kMsgKeyDown, platform::kKeyEscape, 0);

  Message message;
  EXPECT_TRUE(platform::GetMessage(&message));
  EXPECT_EQ(message.id, platform::kMsgSize);
  EXPECT_TRUE(platform::GetMessage(&message));
  EXPECT_EQ(message.id, platform::kMsgKeyDown);
  // GetMessage reports the quit by returning false while still filling in the message.
  EXPECT_FALSE(platform::GetMessage(&message));
  EXPECT_EQ(message.id, platform::kMsgQuit);
  EXPECT_EQ(message.wParam, 1u);
  EXPECT_FALSE(platform::PeekMessage(&message, true)) << "the quit is taken once";
}

TEST_F(MessageQueueTest, PeekWithoutRemovingLeavesTheMessage) {
  platform::PostMessage(nullptr, platform::kMsgActivate, platform::kActive, 0);
  Message message;
  // Peeking twice without removing finds the message both times. TakeAllIds then shows it was
  // queued only once.
  ASSERT_TRUE(platform::PeekMessage(&message, false));
  ASSERT_TRUE(platform::PeekMessage(&message, false));
  EXPECT_EQ(TakeAllIds(), std::vector<uint32_t>{platform::kMsgActivate});
}

TEST_F(MessageQueueTest, DispatchCallsTheWindowsProcedure) {
  platform::Window* window =
      platform::CreateAppWindow("test", 64, 48, platform::ImageView{}, Recorder);
  ASSERT_NE(window, nullptr);
  // Creating the window has already called Recorder once, with kMsgCreate, before anything was
  // posted.
  ASSERT_EQ(gReceived.size(), 1u);
  EXPECT_EQ(gReceived[0].id, platform::kMsgCreate);

  // SizeParam puts the width in the low 16 bits and the height above it: 64 and 48 give 48 << 16 |
  // 64 = 3145792.
  platform::PostMessage(window, platform::kMsgSize, 0, platform::SizeParam(64, 48));
  Message message;
  ASSERT_TRUE(platform::PeekMessage(&message, true));
  EXPECT_EQ(platform::DispatchMessage(message), 7);
  EXPECT_EQ(gReceived.back().lParam, 48 << 16 | 64);
  EXPECT_EQ(platform::DispatchMessage(Message{}), 0) << "no window, no procedure";
  platform::DestroyAppWindow(window);
}

TEST_F(MessageQueueTest, DestroyedWindowsMessagesAreForgotten) {
  platform::Window* window =
      platform::CreateAppWindow("test", 64, 48, platform::ImageView{}, Recorder);
  ASSERT_NE(window, nullptr);
  platform::PostMessage(window, platform::kMsgSize, 0, 0);
  platform::PostMessage(nullptr, platform::kMsgKeyDown, platform::kKeyEscape, 0);
  // Destroying sends kMsgDestroy straight to the procedure. The window's queued kMsgSize must
  // vanish, while the window-less key message stays.
  platform::DestroyAppWindow(window);
  EXPECT_EQ(gReceived.back().id, platform::kMsgDestroy);
  EXPECT_EQ(TakeAllIds(), std::vector<uint32_t>{platform::kMsgKeyDown});
}

}  // namespace
