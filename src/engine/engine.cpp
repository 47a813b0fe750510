#include "engine/engine.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/error_report.h"
#include "engine/fast_forward.h"
#include "gfx/texture.h"
#include "gfx/view.h"
#include "io/xf.h"
#include "platform/audio.h"
#include "platform/freed_memory.h"
#include "stages/credits_stage.h"
#include "stages/stage_memory.h"

namespace {

namespace audio = platform::audio;

constexpr const char* kMusicFile = "filter.pfarc";
constexpr int kShowColourBits = 16;
constexpr int kFatal = 1;
// The steps in which the stages are brought to a later starting order: as
// often as a screen shows pictures.
constexpr FrameRate kFastForwardRate{60, 1};
// The row of each order from which the next order's new looks are drawn
// ahead: half-way, clear of the flashes on the orders' first rows.
constexpr int kLooksAheadRow = 32;

// The first of `pictures` that is not among `before`; empty when there is none.
std::string FirstNewOne(const std::vector<std::string>& pictures, const std::vector<std::string>& before) {
  for (const std::string& picture : pictures) {
    if (std::find(before.begin(), before.end(), picture) == before.end()) return picture;
  }
  return {};
}

}  // namespace

int32_t MusicPosition(uint32_t audioPosition) {
  return static_cast<int32_t>(audioPosition << 16 | audioPosition >> 16);
}

Engine::Engine(const EngineSettings& settings)
    : display(std::make_unique<GLDisplay>()),
      music(std::make_unique<MusicPlayer>()),
      timer(std::make_unique<Timer>()),
      demo(std::make_unique<DemoStage>()),
      settings_(settings) {}

Engine::~Engine() = default;

int Engine::HandleMessage(platform::Window*, uint32_t message, uint64_t wParam, int64_t lParam) {
  if (message == platform::kMsgSize) {
    clientWidth = static_cast<int>(lParam & 0xFFFF);
    clientHeight = static_cast<int>(lParam >> 16 & 0xFFFF);
    // Without a context there is no projection to set.
    if (display->IsOpen()) {
      display->Resize(clientWidth, clientHeight);
      ResetView(display->pictureWidth, display->pictureHeight);
    }
  } else if (message == platform::kMsgKeyDown && wParam == platform::kKeyEscape) {
    state = kStop;
  }
  return 0;
}

void Engine::Frame() {
  switch (state) {
    case kStart: Start(); break;
    case kRun: Run(); break;
    case kStop: Stop(); break;
    default: break;
  }
}

void Engine::Start() {
  display->quality = settings_.quality;
  const int opened = display->Open(settings_.window, settings_.width, settings_.height,
                                   kShowColourBits, settings_.fullscreen ? 1 : 0, settings_.refresh);
  // Any other result than 0 leaves no context to draw with.
  if (opened != 0) {
    ReportResult(opened, kFatal, "Engine", 95);
    return;
  }
  display->SetShowDefaults();
  display->Clear();
  display->Present();  // a black picture while everything loads

  const int loaded = music->Load(kMusicFile);
  if (loaded != 0) {
    ReportResult(loaded, kFatal, "Engine", 104);
    return;
  }
  ResetStageMemory();
  TakeUnreadPictures();  // from before the show: not the stages' business
  const int ready = demo->Init();
  unreadPictures_ = TakeUnreadPictures();
  if (ready < 0) {
    ReportResult(ready, kFatal, "Engine", 109);
    return;
  }
  randomSeed_ = CreditsSeed();
  music->Command(MusicPlayer::kPlay);
  timer->Reset(0.0f);
  if (settings_.fromOrder > 0) {
    const int64_t first = FastForward(*demo, music->music, settings_.fromOrder, kFastForwardRate);
    timer->Reset(static_cast<float>(kFastForwardRate.TimeAt(first)));
  }
  state = kRun;
}

void Engine::Run() {
  // The last picture has reached the screen by now where presenting does not
  // wait for it.
  if (showDelayPending_) NoteShowDelay();
  const bool advancing = !paused_ || updatePending_;
  if (advancing) Advance();
  if (extras != nullptr) extras->BeforeShow();
  demo->Render();
  if (extras != nullptr) extras->AfterShow();
  display->Present();
  showDelayPending_ = advancing;
  if (showDelayPending_ && display->PresentShowsPicture()) NoteShowDelay();
  RenderLooksAhead();
  // The picture of this call has been shown; the next call stops.
  if (audio::ChannelIsActive(music->music) == 0) state = kStop;
}

void Engine::Advance() {
  updatePending_ = false;
  if (!paused_) timer->Update();
  const auto now = std::chrono::steady_clock::now();
  if (!paused_) frameTimes_.Note(std::chrono::duration<double>(now - positionReadAt_).count());
  positionReadAt_ = now;
  int32_t position = MusicPosition(audio::ChannelGetPositionAhead(music->music, SeenAfter()));
  // The music turned round in its loop: the stages go back with it.
  if (loopFirst_ >= 0 && position < lastPosition_) FollowLoopTurn(&position);
  shownTime_ = timer->currentTime;
  lastPosition_ = position;
  demo->Update(shownTime_, position);
}

void Engine::NoteShowDelay() {
  showDelays_.Note(std::chrono::duration<double>(std::chrono::steady_clock::now() - positionReadAt_).count());
  showDelayPending_ = false;
}

void Engine::RecentMedian::Note(double value) {
  // A picture that took longer than this stalled; it says nothing of the next.
  constexpr double kLongest = 0.1;
  values_[next_] = std::min(value, kLongest);
  next_ = (next_ + 1) % values_.size();
  auto sorted = values_;
  const auto middle = sorted.begin() + sorted.size() / 2;
  std::nth_element(sorted.begin(), middle, sorted.end());
  median_ = *middle;
}

void Engine::FollowLoopTurn(int32_t* position) {
  const float turnedAt = timer->currentTime;
  int32_t reached = 0;
  const int64_t first = RenewStagesAt(loopFirst_, *music, &reached);
  if (first < 0) {
    std::fprintf(stderr, "vantaris: the loop went round on the data it had: %s\n", dataProblem_.c_str());
    return;
  }
  // The music played on meanwhile (unless paused): the clock keeps up with it.
  float late = 0.0f;
  if (!paused_) {
    timer->Update();
    late = timer->currentTime - turnedAt;
  }
  RestartClockAt(static_cast<float>(kFastForwardRate.TimeAt(first)) + late);
  *position = MusicPosition(audio::ChannelGetPosition(music->music));
}

void Engine::RestartClockAt(float time) {
  timer->Reset(time);
  shownTime_ = time;
}

void Engine::SetPaused(bool paused) {
  if (state != kRun || paused == paused_) return;
  paused_ = paused;
  music->Command(MusicPlayer::kPauseResume);
  // The clock holds what the stages were last given and goes on from there.
  if (!paused_) timer->Reset(shownTime_);
}

void Engine::StepFrame() {
  if (state != kRun || !paused_) return;
  uint32_t reached = 0;
  audio::ChannelSkip(music->music, kFastForwardRate.AudioFramesBefore(1, audio::kSampleRate), &reached);
  timer->Reset(shownTime_ + static_cast<float>(kFastForwardRate.TimeAt(1)));
  updatePending_ = true;
}

int32_t Engine::SeekToOrder(int order) { return BringShowTo(order, nullptr); }

bool Engine::ReloadData() {
  if (state != kRun) return false;
  // An archive rewritten since it was read has other offsets now.
  XF_ForgetArchives();
  auto tune = std::make_unique<MusicPlayer>();
  const int loaded = tune->Load(kMusicFile);
  if (loaded != 0) {
    dataProblem_ = std::string(kMusicFile) + " cannot be read whole";  // its reader said why
    return false;
  }
  BringShowTo(lastPosition_ >> 16, std::move(tune));
  return dataProblem_.empty();
}

int32_t Engine::BringShowTo(int order, std::unique_ptr<MusicPlayer> tune) {
  if (state != kRun) return lastPosition_;
  const MusicPlayer& guide = tune ? *tune : *music;
  const int last = std::max(audio::MusicOrderCount(guide.music) - 1, 0);
  // Silence while the stages are brought there.
  if (!paused_) music->Command(MusicPlayer::kPauseResume);
  int32_t reached = 0;
  const int64_t first = RenewStagesAt(std::clamp(order, 0, last), guide, &reached);
  if (first >= 0) {
    if (tune) {
      music = std::move(tune);  // the old tune is unloaded
      music->Command(MusicPlayer::kCue);
    }
    SetLoop(-1, -1);
    audio::ChannelSetPosition(music->music, reached >> 16, reached & 0xFFFF);
    RestartClockAt(static_cast<float>(kFastForwardRate.TimeAt(first)));
    lastPosition_ = reached;
    // A paused show still shows the first picture there.
    updatePending_ = paused_;
  }
  if (!paused_) music->Command(MusicPlayer::kPauseResume);
  return lastPosition_;
}

void Engine::ToggleFullscreen() {
  if (state != kRun) return;
  const int changed = display->SetFullscreen(display->fullscreen == 0);
  if (changed != 0) ReportResult(changed, 0, "Engine", 95);
  ResetView(display->pictureWidth, display->pictureHeight);
}

void Engine::SetLoop(int first, int last) {
  loopFirst_ = first < 0 ? -1 : first;
  loopLast_ = first < 0 ? -1 : std::max(first, last);
  audio::ChannelSetLoop(music->music, loopFirst_, loopLast_);
}

int Engine::RenewStages() {
  TakeUnreadPictures();  // told already, when they were missed
  auto fresh = std::make_unique<DemoStage>();
  SeedNextCreditsInit(randomSeed_);
  const int ready = fresh->Init();
  std::vector<std::string> unread = TakeUnreadPictures();
  const std::string missed = FirstNewOne(unread, unreadPictures_);
  if (ready < 0 || !missed.empty()) {
    fresh->ReleaseGLObjects();
    fresh->Free();
    dataProblem_ = ready < 0 ? std::string("the effects cannot start: ") + ResultMessage(ready)
                             : missed + " cannot be read whole";
    return ready < 0 ? ready : E_FAIL_CODE;
  }
  demo->ReleaseGLObjects();
  demo->Free();
  // Put back as at program start, for the fresh tree's first Update.
  ResetStageMemory();
  demo = std::move(fresh);
  unreadPictures_ = std::move(unread);
  dataProblem_.clear();
  return ready;
}

void Engine::RenderLooksAhead() {
  const int order = lastPosition_ >> 16;
  if (order == looksRenderedBefore_ || (lastPosition_ & 0xFFFF) < kLooksAheadRow) return;
  looksRenderedBefore_ = order;
  display->BeginUnseenDrawing();
  demo->RenderLooksOf(order + 1);
  display->EndUnseenDrawing();
}

int64_t Engine::RenewStagesAt(int order, const MusicPlayer& tune, int32_t* reached) {
  int64_t first = -1;
  {
    // A private copy of the tune, never heard, tells the positions on the way;
    // made from the tune in memory, so a file being rewritten cannot stop it.
    MusicPlayer guide;
    const int copied = guide.LoadCopyOf(tune);
    if (copied != 0) {
      dataProblem_ = std::string("the tune cannot be followed: ") + ResultMessage(copied);
      return -1;
    }
    if (RenewStages() < 0) return -1;
    guide.Command(MusicPlayer::kCue);
    first = UpdateAlong(*demo, guide.music, order, kFastForwardRate, reached);
  }
  // The old tree's pictures, the buffers the new one decoded its own in and
  // the guide's tune are freed by now: their pages go back to the system.
  platform::ReturnFreedMemory();
  return first;
}

void Engine::Stop() {
  state = kFinished;  // the loop may call once more before it sees the quit
  demo->Free();
  music->Command(MusicPlayer::kStop);
  if (extras != nullptr) extras->BeforeClose();
  display->Close();
  platform::PostQuitMessage(0);
}
