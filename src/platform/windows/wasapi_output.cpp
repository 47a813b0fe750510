// Windows' own sound output, through WASAPI in shared mode on the default render
// endpoint: the system's mixer takes our stream beside every other program's.
//
// Everything of it runs on a thread of its own, registered with the multimedia
// class scheduler ("Pro Audio") so that a busy machine does not keep it waiting:
// the thread opens the endpoint, keeps the endpoint's buffer (a few hundred ms)
// full of music rendered ahead, and notes where the endpoint's own clock
// (IAudioClock) stands each time it wakes, with the performance-counter time of
// the reading. The heard position is that reading carried forward to now: what
// the speaker plays, whatever the engine's period or the device's latency, and
// however much sound waits in the buffer.
//
// When a call fails (AUDCLNT_E_DEVICE_INVALIDATED when the endpoint or the sound
// server behind it goes away) or the system's default endpoint changes, the
// thread stops playing and reports the output lost to the audio layer, which
// plays on silently and opens the output again about once a second: on
// whatever endpoint is the default then. Every wait of the thread ends when the
// output is closed, and closing waits for the thread a few seconds at most:
// it never hangs on an endpoint that has gone away.
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_device.h"
#include "platform/audio_outputs.h"
#include "platform/windows/sample_layout.h"

// After our own headers: their macros must not rename ours.
#include <audioclient.h>
#include <avrt.h>
#include <mmdeviceapi.h>
#include <windows.h>
#include <wrl/client.h>

namespace platform::audio {

namespace wasapi_output {

// How much music the endpoint's buffer is asked to hold ahead of the speaker:
// long enough to outlast a busy machine keeping us (or, under Wine, its own
// thread that passes the buffer on to the sound server) waiting, and counted
// by the heard position, so the picture is not late for it. A pause or a seek
// is heard that much later than it is seen, as with the sound server's client.
constexpr REFERENCE_TIME kBufferDuration = 1000 * 10'000;  // 100 ns units
// Our thread wakes when the endpoint asks for more, and at least this often, so
// that a lost endpoint that never signals again is noticed all the same.
constexpr DWORD kLongestWaitMs = 50;
// How long opening may take before SDL's output is tried instead, and how long
// closing waits for the thread to let go of the endpoint.
constexpr DWORD kOpenWaitMs = 5000;
constexpr DWORD kCloseWaitMs = 3000;
// The id the audio layer knows this output by; SDL's own ids are small counters.
constexpr uint32_t kWasapiOutputId = 0x7761'7369;
constexpr int64_t kHundredNsPerSecond = 10'000'000;

using Microsoft::WRL::ComPtr;

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Event = std::unique_ptr<void, HandleCloser>;

Event NewEvent(bool manualReset) { return Event(CreateEventW(nullptr, manualReset, FALSE, nullptr)); }

// The endpoint's clock as last read: `frame` was playing at `qpcTime` (100 ns
// units of the performance counter).
struct ClockReading {
  uint64_t frame = 0;
  int64_t qpcTime = 0;
  bool valid = false;
};

// One opening of the output: what its thread shares with the output's callers.
// The thread keeps its own reference, so a thread that outlives its Close (held
// up in a call of an endpoint that went away) touches nothing of the next one.
struct Session {
  DeviceFill fill = nullptr;
  int rate = kSampleRate;
  Event opened = NewEvent(true);  // the thread has opened the endpoint, or failed to
  Event start = NewEvent(true);   // Start was called
  Event quit = NewEvent(true);    // Close was called: no fill from now on
  std::atomic<bool> open{false};
  std::atomic<uint64_t> held{0};     // frames ahead of the speaker behind the block being handed over
  std::atomic<uint64_t> written{0};  // frames handed to the endpoint since the start
  std::mutex clockLock;
  ClockReading clock;

  bool Quitting() const { return WaitForSingleObject(quit.get(), 0) == WAIT_OBJECT_0; }
};

std::shared_ptr<Session> session;
HANDLE thread = nullptr;

// The system's default endpoint changed (headphones plugged in, another output
// chosen): the thread leaves the old one and the output is opened again there.
class DefaultEndpointWatch final : public IMMNotificationClient {
 public:
  explicit DefaultEndpointWatch(HANDLE changed) : changed_(changed) {}

  HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR) override {
    if (flow == eRender && role == eConsole) SetEvent(changed_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR, DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY) override { return S_OK; }

  // Lives on the thread's stack for as long as it is registered: no counting.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IMMNotificationClient)) {
      *object = static_cast<IMMNotificationClient*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }

 private:
  HANDLE changed_;
};

// The default endpoint, opened for our stream.
struct Endpoint {
  ComPtr<IMMDevice> device;
  ComPtr<IAudioClient> client;
  ComPtr<IAudioRenderClient> render;
  ComPtr<IAudioClock> clock;
  UINT32 bufferFrames = 0;
  UINT64 clockFrequency = 0;
  SampleLayout layout;
  HANDLE wake = nullptr;  // the endpoint wants more
};

// The format the stream is opened in: the mixer's own when it runs at our rate
// (we convert our samples to it), ours otherwise, converted and resampled by
// the system.
HRESULT Initialize(Endpoint& endpoint, int rate) {
  WAVEFORMATEX* mix = nullptr;
  HRESULT result = endpoint.client->GetMixFormat(&mix);
  if (FAILED(result)) return result;
  const DWORD events = AUDCLNT_STREAMFLAGS_EVENTCALLBACK | AUDCLNT_STREAMFLAGS_NOPERSIST;
  endpoint.layout = LayoutOf(*mix);
  if (endpoint.layout.kind != SampleKind::kUnsupported && mix->nSamplesPerSec == DWORD(rate)) {
    result = endpoint.client->Initialize(AUDCLNT_SHAREMODE_SHARED, events, kBufferDuration, 0, mix, nullptr);
  } else {
    const WAVEFORMATEX ours = Stereo16(rate);
    endpoint.layout = LayoutOf(ours);
    result = endpoint.client->Initialize(
        AUDCLNT_SHAREMODE_SHARED,
        events | AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM | AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY, kBufferDuration, 0,
        &ours, nullptr);
  }
  CoTaskMemFree(mix);
  return result;
}

HRESULT Open(IMMDeviceEnumerator* enumerator, int rate, Endpoint& endpoint) {
  HRESULT result = enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &endpoint.device);
  if (SUCCEEDED(result)) result = endpoint.device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, &endpoint.client);
  if (SUCCEEDED(result)) result = Initialize(endpoint, rate);
  if (SUCCEEDED(result)) result = endpoint.client->SetEventHandle(endpoint.wake);
  if (SUCCEEDED(result)) result = endpoint.client->GetBufferSize(&endpoint.bufferFrames);
  if (SUCCEEDED(result)) result = endpoint.client->GetService(__uuidof(IAudioRenderClient), &endpoint.render);
  if (SUCCEEDED(result)) result = endpoint.client->GetService(__uuidof(IAudioClock), &endpoint.clock);
  if (SUCCEEDED(result)) result = endpoint.clock->GetFrequency(&endpoint.clockFrequency);
  if (SUCCEEDED(result) && endpoint.clockFrequency == 0) result = E_UNEXPECTED;
  return result;
}

// Plays `session`'s music on `endpoint`, on the output's thread.
class Player {
 public:
  Player(Session& session, Endpoint& endpoint) : session_(session), endpoint_(endpoint) {}

  // Plays until Close (true) or until the endpoint fails or stops being the
  // default (false: the output was lost).
  bool Play(HANDLE defaultChanged) {
    // The buffer full before the clock starts, so that the first period has no gap.
    if (FAILED(FillFreeSpace()) || FAILED(endpoint_.client->Start())) return false;
    const HANDLE events[] = {session_.quit.get(), defaultChanged, endpoint_.wake};
    for (;;) {
      const DWORD woken = WaitForMultipleObjects(3, events, FALSE, kLongestWaitMs);
      if (woken == WAIT_OBJECT_0) return true;
      if (woken == WAIT_OBJECT_0 + 1 || woken == WAIT_FAILED) return false;
      if (FAILED(FillFreeSpace()) || FAILED(ReadClock())) return false;
    }
  }

 private:
  // Hands the endpoint as much new music as its buffer has room for.
  HRESULT FillFreeSpace() {
    UINT32 padding = 0;
    HRESULT result = endpoint_.client->GetCurrentPadding(&padding);
    if (FAILED(result) || padding >= endpoint_.bufferFrames) return result;
    const UINT32 frames = endpoint_.bufferFrames - padding;
    BYTE* data = nullptr;
    result = endpoint_.render->GetBuffer(frames, &data);
    if (FAILED(result)) return result;
    // Close may have come while the endpoint kept us waiting: no fill after it.
    if (session_.Quitting()) return endpoint_.render->ReleaseBuffer(0, 0);
    samples_.resize(size_t{frames} * kChannels);
    session_.held = uint64_t{padding} + frames;
    session_.fill(samples_.data(), frames);
    ConvertSamples(samples_.data(), frames, endpoint_.layout, data);
    session_.written += frames;
    return endpoint_.render->ReleaseBuffer(frames, 0);
  }

  // Notes where the endpoint's clock stands now.
  HRESULT ReadClock() {
    UINT64 position = 0, qpcTime = 0;
    const HRESULT result = endpoint_.clock->GetPosition(&position, &qpcTime);
    if (FAILED(result)) return result;
    std::lock_guard guard(session_.clockLock);
    session_.clock.frame = position * uint64_t(session_.rate) / endpoint_.clockFrequency;
    session_.clock.qpcTime = static_cast<int64_t>(qpcTime);
    session_.clock.valid = true;
    return S_OK;
  }

  Session& session_;
  Endpoint& endpoint_;
  std::vector<int16_t> samples_;
};

// Asks the scheduler to run this thread ahead of ordinary ones, as the
// system's own audio threads run.
HANDLE RunAsProAudio() {
  DWORD task = 0;
  HANDLE registration = AvSetMmThreadCharacteristicsW(L"Pro Audio", &task);
  if (registration == nullptr) SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  return registration;
}

// Opens, waits for Start, plays. `opened` is set once opening is decided.
void OpenAndPlay(Session& session, IMMDeviceEnumerator* enumerator) {
  const Event wake = NewEvent(false);
  const Event defaultChanged = NewEvent(false);
  Endpoint endpoint;
  endpoint.wake = wake.get();
  session.open = wake && defaultChanged && SUCCEEDED(Open(enumerator, session.rate, endpoint));
  SetEvent(session.opened.get());
  if (!session.open) return;
  DefaultEndpointWatch watch(defaultChanged.get());
  const bool watching = SUCCEEDED(enumerator->RegisterEndpointNotificationCallback(&watch));
  const HANDLE quitOrStart[] = {session.quit.get(), session.start.get()};
  if (WaitForMultipleObjects(2, quitOrStart, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
    HANDLE registration = RunAsProAudio();
    const bool closed = Player(session, endpoint).Play(defaultChanged.get());
    endpoint.client->Stop();
    if (registration != nullptr) AvRevertMmThreadCharacteristics(registration);
    if (!closed) ReportDeviceLost();
  }
  if (watching) enumerator->UnregisterEndpointNotificationCallback(&watch);
}

DWORD WINAPI Thread(void* parameter) {
  const std::unique_ptr<std::shared_ptr<Session>> owned(static_cast<std::shared_ptr<Session>*>(parameter));
  Session& session = **owned;
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  {
    ComPtr<IMMDeviceEnumerator> enumerator;
    if (SUCCEEDED(com) && SUCCEEDED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                                     IID_PPV_ARGS(&enumerator)))) {
      OpenAndPlay(session, enumerator.Get());
    }
  }
  SetEvent(session.opened.get());  // also when there was no enumerator to open with
  if (SUCCEEDED(com)) CoUninitialize();
  return 0;
}

void Close() {
  if (thread == nullptr) return;
  SetEvent(session->quit.get());
  // A thread held up in a call of an endpoint that went away is left to end
  // with the process rather than holding up the show's end.
  WaitForSingleObject(thread, kCloseWaitMs);
  CloseHandle(thread);
  thread = nullptr;
  session.reset();
}

int Open(int rate, DeviceFill fill) {
  Close();
  session = std::make_shared<Session>();
  session->fill = fill;
  session->rate = rate;
  if (session->opened && session->start && session->quit) {
    auto* handedOver = new std::shared_ptr<Session>(session);
    thread = CreateThread(nullptr, 0, Thread, handedOver, 0, nullptr);
    if (thread == nullptr) delete handedOver;
  }
  const bool opened = thread != nullptr && WaitForSingleObject(session->opened.get(), kOpenWaitMs) == WAIT_OBJECT_0 &&
                      session->open;
  if (opened) return kErrorNone;
  Close();
  session.reset();
  return kErrorNoDevice;
}

uint64_t HeldFrames() { return session ? session->held.load() : 0; }

int64_t QpcNow() {
  LARGE_INTEGER now{}, frequency{};
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<int64_t>(static_cast<double>(now.QuadPart) * kHundredNsPerSecond / frequency.QuadPart);
}

// The clock's last reading carried forward to now, never past what the
// endpoint was handed; frame 0 until the clock was first read.
bool HeardFrame(uint64_t* frame) {
  if (!session) return false;
  std::lock_guard guard(session->clockLock);
  const ClockReading& clock = session->clock;
  const int64_t since = clock.valid ? std::max<int64_t>(0, QpcNow() - clock.qpcTime) : 0;
  *frame = std::min<uint64_t>(clock.frame + uint64_t(since) * uint64_t(session->rate) / kHundredNsPerSecond,
                              session->written);
  return true;
}

void Start() {
  if (session) SetEvent(session->start.get());
}

uint32_t Id() { return session && session->open ? kWasapiOutputId : 0; }

}  // namespace wasapi_output

// The system's own sound service, as the sound server is on Linux.
const DeviceOutput kServerOutput{wasapi_output::Open,  wasapi_output::HeldFrames, wasapi_output::Start,
                                 wasapi_output::Close, wasapi_output::Id,         wasapi_output::HeardFrame};

}  // namespace platform::audio
