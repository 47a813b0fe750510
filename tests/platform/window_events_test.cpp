// The system's events become the shell's messages: focus, size, close, Esc and
// the review keys (Alt+Enter as a system key, repeats marked), and the request
// to end the process; other keys and events are not delivered. A
// window made anew for another pixel format stays the same window to the shell.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gl_context.h"
#include "platform/messages.h"
#include "platform/sdl_window.h"

namespace {

using platform::Message;

// Procedure for these tests, which read the queue rather than the procedure's calls.
int64_t Ignore(platform::Window*, uint32_t, uint64_t, int64_t) { return 0; }

class WindowEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(platform::StartVideo(), platform::VideoKind::kNone);
    // Each test gets a fresh 64x48 window. Drain removes what creating it queued, so a test sees
    // only the messages from events it pushes.
    window_ = platform::CreateAppWindow("events", 64, 48, platform::ImageView{}, Ignore);
    ASSERT_NE(window_, nullptr);
    Drain();
  }
  void TearDown() override {
    // The window is destroyed first and the queue emptied after, so nothing from this test reaches
    // the next one.
    platform::DestroyAppWindow(window_);
    Drain();
  }

  static void Drain() {
    Message message;
    while (platform::PeekMessage(&message, true)) {
    }
  }

  // The event is addressed by the window's SDL id, which is how it is matched back to window_. The
  // kind is an SDL_WINDOWEVENT_* value.
  void PushWindowEvent(Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window_->sdl);
    event.window.event = kind;
    SDL_PushEvent(&event);
  }

  // Pushes a key press addressed to this window. The modifiers are SDL KMOD_* flags, and a nonzero
  // repeat marks it as held down.
  void PushKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(window_->sdl);
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    event.key.repeat = repeat;
    SDL_PushEvent(&event);
  }

  // Pushed SDL events come out through PeekMessage as messages, so this collects what they became,
  // oldest first.
  std::vector<Message> TakeAll() {
    std::vector<Message> messages;
    Message message;
    while (platform::PeekMessage(&message, true)) messages.push_back(message);
    return messages;
  }

  platform::Window* window_ = nullptr;
};

TEST_F(WindowEventsTest, WindowEventsBecomeMessagesForTheWindow) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  // Five events go in but four messages are expected, because a move becomes no message.
  PushWindowEvent(SDL_WINDOWEVENT_MOVED);

  const std::vector<Message> messages = TakeAll();
  ASSERT_EQ(messages.size(), 4u);
  for (const Message& message : messages) EXPECT_EQ(message.window, window_);
  EXPECT_EQ(messages[0].id, platform::kMsgActivate);
  EXPECT_EQ(messages[0].wParam, platform::kActive);
  EXPECT_EQ(messages[1].id, platform::kMsgActivate);
  EXPECT_EQ(messages[1].wParam, platform::kInactive);
  EXPECT_EQ(messages[2].id, platform::kMsgSize);
  int width = 0;
  int height = 0;
  platform::DrawableSize(window_, &width, &height);
  // The pushed size event carries no size (data1 and data2 are zero), so the packed value must
  // come from the drawable size queried from the window.
  EXPECT_EQ(messages[2].lParam, platform::SizeParam(width, height));
  EXPECT_EQ(messages[3].id, platform::kMsgClose);
}

// One row of the key table: a key and its modifiers to push, and the message id and wParam
// expected back.
struct KeyCase {
  SDL_Keycode key;
  Uint16 modifiers;
  uint32_t message;  // kMsgNone: not delivered
  uint64_t code;
};

TEST_F(WindowEventsTest, EscAndTheReviewKeysAreDelivered) {
  // Return counts only with Left Alt held, and then as a system key. Plain Return, plain 'a' and
  // Space with Right Alt give nothing.
  const KeyCase cases[] = {
      {SDLK_ESCAPE, KMOD_NONE, platform::kMsgKeyDown, 0x1B},
      {SDLK_SPACE, KMOD_NONE, platform::kMsgKeyDown, 0x20},
      {SDLK_PAGEUP, KMOD_NONE, platform::kMsgKeyDown, 0x21},
      {SDLK_PAGEDOWN, KMOD_NONE, platform::kMsgKeyDown, 0x22},
      {SDLK_HOME, KMOD_NONE, platform::kMsgKeyDown, 0x24},
      {SDLK_LEFT, KMOD_NONE, platform::kMsgKeyDown, 0x25},
      {SDLK_RIGHT, KMOD_NONE, platform::kMsgKeyDown, 0x27},
      {SDLK_l, KMOD_NONE, platform::kMsgKeyDown, 0x4C},
      {SDLK_r, KMOD_NONE, platform::kMsgKeyDown, 0x52},
      {SDLK_F1, KMOD_NONE, platform::kMsgKeyDown, 0x70},
      {SDLK_F12, KMOD_NONE, platform::kMsgKeyDown, 0x7B},
      {SDLK_PERIOD, KMOD_NONE, platform::kMsgKeyDown, 0xBE},
      {SDLK_RETURN, KMOD_LALT, platform::kMsgSysKeyDown, 0x0D},
      {SDLK_RETURN, KMOD_NONE, platform::kMsgNone, 0},
      {SDLK_a, KMOD_NONE, platform::kMsgNone, 0},
      {SDLK_SPACE, KMOD_RALT, platform::kMsgNone, 0},
  };
  // Each key is pushed and taken on its own, so a stray message from one case cannot be mistaken
  // for the next.
  for (const KeyCase& key : cases) {
    PushKey(key.key, key.modifiers);
    const std::vector<Message> messages = TakeAll();
    if (key.message == platform::kMsgNone) {
      EXPECT_TRUE(messages.empty()) << SDL_GetKeyName(key.key);
      continue;
    }
    ASSERT_EQ(messages.size(), 1u) << SDL_GetKeyName(key.key);
    EXPECT_EQ(messages[0].id, key.message) << SDL_GetKeyName(key.key);
    EXPECT_EQ(messages[0].wParam, key.code) << SDL_GetKeyName(key.key);
    // A key that is not repeated carries lParam 0.
    EXPECT_EQ(messages[0].lParam, 0) << SDL_GetKeyName(key.key);
  }
}

TEST_F(WindowEventsTest, AHeldKeyRepeatsWithItsBitSet) {
  PushKey(SDLK_PERIOD, KMOD_NONE, 1);
  const std::vector<Message> messages = TakeAll();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].wParam, platform::kKeyPeriod);
  // A repeat sets bit 30 of lParam (1 << 30 = 1073741824) and keeps the key code in wParam.
  EXPECT_EQ(messages[0].lParam, int64_t{1} << 30);
}

TEST_F(WindowEventsTest, RequestToEndTheProcessClosesTheWindow) {
  SDL_Event event{};
  // SDL_QUIT names no window, yet it must arrive as kMsgClose for the one open window.
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  const std::vector<Message> messages = TakeAll();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].id, platform::kMsgClose);
  EXPECT_EQ(messages[0].window, window_);
}

// A request to end that comes while no window is open is not lost: the first
// window made after it is closed as an open one would have been, and only that one.
TEST(WindowEventsBeforeAWindowTest, RequestToEndBeforeAnyWindowClosesTheFirstOneMade) {
  ASSERT_NE(platform::StartVideo(), platform::VideoKind::kNone);
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  Message message;
  EXPECT_FALSE(platform::PeekMessage(&message, true)) << "no window to deliver it to yet";

  platform::Window* first = platform::CreateAppWindow("first", 64, 48, platform::ImageView{}, Ignore);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(platform::PeekMessage(&message, true));
  EXPECT_EQ(message.id, platform::kMsgClose);
  EXPECT_EQ(message.window, first);
  platform::DestroyAppWindow(first);

  platform::Window* second = platform::CreateAppWindow("second", 64, 48, platform::ImageView{}, Ignore);
  ASSERT_NE(second, nullptr);
  while (platform::PeekMessage(&message, true)) EXPECT_NE(message.id, platform::kMsgClose);
  platform::DestroyAppWindow(second);
}

TEST_F(WindowEventsTest, ANewPixelFormatRemakesTheWindowWithIt) {
  const platform::PixelFormat deep{true, 32, 24};
  // SetPixelFormat replaces the SDL window, but window_ keeps its address, and the new window
  // keeps the 64x48 size.
  ASSERT_TRUE(platform::SetPixelFormat(window_, deep));
  EXPECT_EQ(window_->pixelFormat.depthBits, 24);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_->sdl, &width, &height);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 48);
  // The id is read from window_->sdl after the swap, so this event belongs to the new SDL window.
  // It must still map to the same platform window pointer.
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  const std::vector<Message> messages = TakeAll();
  ASSERT_EQ(messages.size(), 1u) << "events of the new window still reach us";
  EXPECT_EQ(messages[0].window, window_);
}

}  // namespace
