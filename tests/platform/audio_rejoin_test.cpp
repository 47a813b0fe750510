// A device output that is lost while the show plays and comes back: the music
// goes on silently by the clock, the heard position runs on without a jump at
// the loss and at the return, standard error hears of each once, and the layer
// can be freed (the show ended with Esc) in every state. Also what a seek asks
// of the output: to drop what it holds from the old place.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_outputs.h"
#include "platform/audio_test_tune.h"
#include "support/scoped_environment.h"

namespace audio = platform::audio;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kLostLine = "Vantaris: the sound device was lost; the show goes on without sound\n";
constexpr const char* kBackLine = "Vantaris: the sound device is back; the music plays on where the show stands\n";

// A sound card made to order: it takes 10 ms blocks on a thread of its own,
// paced by the steady clock, keeps 200 ms in front of its speaker (a block that
// comes late on a busy machine still finds some held), and can be
// unplugged and plugged in again on cue. A stand-in, because no real output
// here can be lost and brought back on cue while keeping exact time (SDL's
// dummy driver runs some 5% fast); the real sound server dying and coming back
// is the sync tests' (tests/sync/server_restart.py).
namespace card {

constexpr size_t kBlockFrames = 441;
constexpr size_t kHeldFrames = 8820;

std::mutex mutex;
bool pluggedIn = true;
int opens = 0;  // successful
int tries = 0;  // every open, successful or not
std::atomic<int> drops{0};
audio::DeviceFill fill = nullptr;
std::thread player;
std::atomic<bool> playing{false};
std::atomic<uint64_t> handed{0};      // frames handed over since the last opening
std::atomic<bool> heardMusic{false};  // a sample not 0 since the last opening

void Play() {
  std::vector<int16_t> block(kHeldFrames * audio::kChannels);
  fill(block.data(), kHeldFrames);  // the buffer filled up front
  handed += kHeldFrames;
  auto next = Clock::now();
  while (playing) {
    next += milliseconds(10);
    std::this_thread::sleep_until(next);
    if (!playing) break;
    fill(block.data(), kBlockFrames);
    handed += kBlockFrames;
    if (std::any_of(block.begin(), block.begin() + kBlockFrames * audio::kChannels, [](int16_t s) { return s != 0; })) {
      heardMusic = true;
    }
  }
}

int Open(int, audio::DeviceFill deviceFill) {
  std::lock_guard guard(mutex);
  ++tries;
  if (!pluggedIn) return audio::kErrorNoDevice;
  ++opens;
  fill = deviceFill;
  handed = 0;
  heardMusic = false;
  return audio::kErrorNone;
}

uint64_t HeldFrames() { return kHeldFrames; }

void Start() {
  playing = true;
  player = std::thread(Play);
}

void Close() {
  playing = false;
  if (player.joinable()) player.join();
}

uint32_t Id() { return player.joinable() ? 77 : 0; }

void Drop() { ++drops; }

// Unplugged: it stops taking sound and says so, twice (as systems may).
void Unplug() {
  {
    std::lock_guard guard(mutex);
    pluggedIn = false;
  }
  playing = false;
  audio::ReportDeviceLost();
  audio::ReportDeviceLost();
}

void PlugIn() {
  std::lock_guard guard(mutex);
  pluggedIn = true;
}

int Opens() {
  std::lock_guard guard(mutex);
  return opens;
}

int Tries() {
  std::lock_guard guard(mutex);
  return tries;
}

void Reset() {
  std::lock_guard guard(mutex);
  pluggedIn = true;
  opens = tries = 0;
  drops = 0;
}

const audio::DeviceOutput kOutput{Open, HeldFrames, Start, Close, Id, nullptr, Drop};

}  // namespace card

// The layer on the made-to-order card, freed after each test.
class AudioRejoinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    card::Reset();
    audio::OverrideDeviceOutput(&card::kOutput);
    audio::SelectOutput(audio::Output::kDevice);
    ASSERT_TRUE(audio::Init(-1, audio::kSampleRate, 16)) << audio::ErrorGetCode();
    audio::Start();
    module_ = TestTune({64}, {0, 0, 0, 0});  // 256 rows of 20 ms
    music_ = audio::MusicLoad(module_.data(), module_.size());
    audio::MusicPlay(music_);
  }

  void TearDown() override {
    audio::Free();
    audio::OverrideDeviceOutput(nullptr);
  }

  // Row changes seen by asking every millisecond or two for `span`, each as
  // (the row's number in the song, when it was first seen), where the ask
  // before it was at most 3 ms earlier; also checks the music stays active.
  struct Change {
    int row;
    double at;
  };
  std::vector<Change> WatchRows(milliseconds span) {
    std::vector<Change> changes;
    int last = -1;
    double lastAskedAt = 0.0;
    const auto end = Clock::now() + span;
    while (Clock::now() < end) {
      const uint32_t packed = audio::ChannelGetPositionAhead(music_, kAhead);
      const double at = Seconds(Clock::now());
      const int row = static_cast<int>(packed & 0xFFFF) * 64 + static_cast<int>(packed >> 16);
      if (row != last && last >= 0 && at - lastAskedAt < 0.003) changes.push_back({row, at});
      last = row;
      lastAskedAt = at;
      EXPECT_EQ(audio::ChannelIsActive(music_), 1);
      std::this_thread::sleep_for(milliseconds(1));
    }
    return changes;
  }

  // How far the rows seen stand from the steady clock: the median over the
  // changes of (the row's start in the song - the time it was seen for).
  static double MedianLead(std::vector<Change> changes) {
    std::vector<double> leads;
    for (const Change& c : changes) leads.push_back(c.row * double(kTestRowFrames) / audio::kSampleRate - (c.at + kAhead));
    if (leads.empty()) return 1e9;
    std::nth_element(leads.begin(), leads.begin() + leads.size() / 2, leads.end());
    return leads[leads.size() / 2];
  }

  static double Seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

  // As the show asks: for the picture seen this long after the question.
  static constexpr double kAhead = 0.05;
  std::vector<uint8_t> module_;
  uint32_t music_ = 0;
};

TEST_F(AudioRejoinTest, HeardPositionRunsOnWithoutAJumpThroughLossAndReturn) {
  testing::internal::CaptureStderr();
  const double playing = MedianLead(WatchRows(milliseconds(600)));
  card::Unplug();
  std::vector<Change> silent;
  // The first try, about a second after the loss, finds no card.
  for (int wait = 0; wait < 40 && card::Tries() < 2; ++wait) {
    const auto changes = WatchRows(milliseconds(100));
    silent.insert(silent.end(), changes.begin(), changes.end());
  }
  card::PlugIn();
  // The next try opens it.
  for (int wait = 0; wait < 40 && card::Opens() < 2; ++wait) WatchRows(milliseconds(100));
  const double back = MedianLead(WatchRows(milliseconds(700)));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(kLostLine) + kBackLine);
  EXPECT_EQ(card::Tries(), 3);
  EXPECT_EQ(card::Opens(), 2);
  // The card's 200 ms would be a 200 ms jump at the loss if counted as heard;
  // rejoining without what was rendered ahead for the picture, 50 ms. A busy
  // machine moves the medians by a few ms.
  EXPECT_NEAR(MedianLead(silent), playing, 0.02) << "at the loss";
  EXPECT_NEAR(back, playing, 0.02) << "at the return";
  EXPECT_TRUE(card::heardMusic) << "the music plays through the card again";
  EXPECT_NE(audio::OpenDeviceId(), 0u);
}

TEST_F(AudioRejoinTest, ReturnedCardIsLostAndComesBackAgain) {
  testing::internal::CaptureStderr();
  for (int time = 0; time < 2; ++time) {
    std::this_thread::sleep_for(milliseconds(200));
    card::Unplug();
    card::PlugIn();
    for (int wait = 0; wait < 150 && card::Opens() < time + 2; ++wait) std::this_thread::sleep_for(milliseconds(20));
    // The return is said once the card plays again.
    for (int wait = 0; wait < 150 && card::handed <= card::kHeldFrames; ++wait) {
      std::this_thread::sleep_for(milliseconds(20));
    }
    std::this_thread::sleep_for(milliseconds(100));
  }
  EXPECT_EQ(card::Opens(), 3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(kLostLine) + kBackLine + kLostLine + kBackLine);
}

// A seek: what the card holds was rendered from the old place and is dropped,
// once a seek; a card that is lost has nothing to drop.
TEST_F(AudioRejoinTest, SeekDropsWhatThePlayingCardHolds) {
  audio::ChannelSetPosition(music_, 2, 0);
  audio::ChannelSetPosition(music_, 1, 0);
  EXPECT_EQ(card::drops, 2);
  card::Unplug();
  for (int wait = 0; wait < 100 && audio::OpenDeviceId() != 0; ++wait) std::this_thread::sleep_for(milliseconds(10));
  audio::ChannelSetPosition(music_, 3, 0);
  EXPECT_EQ(card::drops, 2);
  EXPECT_EQ(audio::ChannelGetPosition(music_) & 0xFFFF, 3u);
}

// The show can end (Esc, the window closed) whatever the output is doing:
// freeing the layer returns, no output opens after it, and the layer plays
// again after a new Init.
struct EndingCase {
  const char* name;
  milliseconds afterLoss;  // when the show ends, from the loss
  bool plugInAgain;
};

void PrintTo(const EndingCase& ending, std::ostream* out) { *out << ending.name; }

class AudioEndingTest : public AudioRejoinTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(AudioEndingTest, FreeReturnsAndNothingOpensAfterIt) {
  card::Unplug();
  if (GetParam().plugInAgain) card::PlugIn();
  std::this_thread::sleep_for(GetParam().afterLoss);
  audio::Free();
  const int opens = card::Opens();
  card::PlugIn();
  std::this_thread::sleep_for(milliseconds(1200));
  EXPECT_EQ(card::Opens(), opens) << "an output opened after the layer was freed";
  EXPECT_EQ(audio::OpenDeviceId(), 0u);

  ASSERT_TRUE(audio::Init(-1, audio::kSampleRate, 16));
  audio::Start();
  const uint32_t music = audio::MusicLoad(module_.data(), module_.size());
  audio::MusicPlay(music);
  for (int wait = 0; wait < 100 && !card::heardMusic; ++wait) std::this_thread::sleep_for(milliseconds(20));
  EXPECT_TRUE(card::heardMusic);
  EXPECT_EQ(audio::ChannelIsActive(music), 1);
}

INSTANTIATE_TEST_SUITE_P(States, AudioEndingTest,
                         ::testing::Values(EndingCase{"JustLost", milliseconds(0), false},
                                           EndingCase{"WaitingToTryAgain", milliseconds(500), false},
                                           EndingCase{"TryingInVain", milliseconds(1000), false},
                                           EndingCase{"Rejoined", milliseconds(1300), true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The real thing where it can be: SDL's dummy driver, told by an SDL event
// that the device is gone, is opened again and the song plays on to its end.
TEST(AudioSdlRejoinTest, LostDeviceOpensAgainAndTheSongEndsByItself) {
  ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  audio::SelectOutput(audio::Output::kDevice);
  ASSERT_TRUE(audio::Init(-1, audio::kSampleRate, 16));
  audio::Start();
  const auto module = TestTune({64}, {0, 0});  // 128 rows of 20 ms
  const uint32_t music = audio::MusicLoad(module.data(), module.size());
  audio::MusicPlay(music);
  std::this_thread::sleep_for(milliseconds(200));
  testing::internal::CaptureStderr();
  audio::NoticeDeviceRemoved(audio::OpenDeviceId());
  for (int wait = 0; wait < 150 && audio::OpenDeviceId() == 0; ++wait) std::this_thread::sleep_for(milliseconds(20));
  const uint32_t back = audio::ChannelGetPosition(music);
  for (int wait = 0; wait < 200 && audio::ChannelIsActive(music); ++wait) std::this_thread::sleep_for(milliseconds(20));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, std::string(kLostLine) + kBackLine);
  EXPECT_EQ(back & 0xFFFF, 0u) << "the device came back in the first order, long before the song's end";
  EXPECT_EQ(audio::ChannelIsActive(music), 0);
  EXPECT_EQ(audio::ChannelGetPosition(music), Packed(1, 63));
  audio::Free();
}

}  // namespace
