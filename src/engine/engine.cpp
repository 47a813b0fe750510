#include "engine/engine.h"

#include "base/error_report.h"
#include "engine/fast_forward.h"
#include "gfx/view.h"
#include "platform/audio.h"

namespace {

constexpr int kShowColourBits = 16;
constexpr int kFatal = 1;
// The steps in which the stages are brought to a later starting order: as
// often as a screen shows pictures.
constexpr FrameRate kFastForwardRate{60, 1};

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

  const int loaded = music->Load("filter.pfarc");
  if (loaded != 0) {
    ReportResult(loaded, kFatal, "Engine", 104);
    return;
  }
  const int ready = demo->Init();
  if (ready < 0) {
    ReportResult(ready, kFatal, "Engine", 109);
    return;
  }
  music->Command(MusicPlayer::kPlay);
  timer->Reset(0.0f);
  if (settings_.fromOrder > 0) {
    const int64_t first = FastForward(*demo, music->music, settings_.fromOrder, kFastForwardRate);
    timer->Reset(static_cast<float>(kFastForwardRate.TimeAt(first)));
  }
  state = kRun;
}

void Engine::Run() {
  timer->Update();
  const int32_t position = MusicPosition(platform::audio::ChannelGetPosition(music->music));
  demo->Update(timer->currentTime, position);
  demo->Render();
  display->Present();
  // The picture of this call has been shown; the next call stops.
  if (platform::audio::ChannelIsActive(music->music) == 0) state = kStop;
}

void Engine::Stop() {
  state = kFinished;  // the loop may call once more before it sees the quit
  demo->Free();
  music->Command(MusicPlayer::kStop);
  display->Close();
  platform::PostQuitMessage(0);
}
