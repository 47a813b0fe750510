// The audio layer's calls: the chosen output, its clock, the music handles, and
// the mix that every output renders through.
//
// One lock guards all of it, because the device output renders on its own
// thread while the show asks for positions on its own; libopenmpt's modules are
// thus used by one thread at a time. The output clock counts the frames handed to
// the output; what the listener hears is the clock minus what the output still
// holds in front of the speaker (as the device says with each block it takes;
// nothing for the silent and offline outputs).
//
// A device output that is lost plays on silently by a clock of its own (the
// keeper's thread switches it, closes the lost output and reopens one, see
// audio_keeper.h): the heard frame runs on from where it stood at the loss, and
// what the picture asks ahead of it is rendered and kept, so that a device that
// opens again starts with exactly the frame the silent clock has come to.
#include "platform/audio.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_device.h"
#include "platform/audio_keeper.h"
#include "platform/audio_music.h"
#include "platform/audio_positions.h"

namespace platform::audio {

namespace {

// How long the keeper waits between tries to open a lost output again.
constexpr std::chrono::milliseconds kRetryEvery{1000};

// A clock that needs no device: output frame `frame` was heard at `at` (seconds
// on the steady clock), and one more every 1/rate seconds after.
struct SilentClock {
  uint64_t frame = 0;
  double at = 0.0;
};

struct Layer {
  std::mutex lock;
  Output selected = Output::kDevice;
  Output output = Output::kDevice;
  bool initialized = false;
  bool started = false;
  int rate = kSampleRate;
  int error = kErrorNone;
  uint64_t clock = 0;  // frames handed to the output (or rendered ahead while it is lost)
  DevicePlayhead playhead{kSampleRate};
  uint64_t deviceOrigin = 0;  // the clock's frame that the open device counts as its 0
  bool lost = false;          // the device output plays on the silent clock until one opens again
  SilentClock silent;
  // While lost: the frames rendered ahead of the silent clock, up to `clock`,
  // which the next device to open plays first.
  std::vector<int16_t> ahead;
  std::map<uint32_t, std::unique_ptr<ModuleMusic>> musics;
  uint32_t nextHandle = 1;
};

Layer layer;
// The open device's id as removal events name it (0 while none is open); read
// from the show's thread while the keeper opens and closes.
std::atomic<uint32_t> openDeviceId{0};
// Held by whoever opens, closes or drops through the device output after Init:
// the keeper (a loss, a return) or the show (a seek).
std::mutex deviceCalls;

double SecondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int16_t Saturate(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, -32768, 32767)); }

// Renders every music into `samples` for the next `frames` frames of the output
// clock; returns the frames some music was active in. Lock held.
size_t Mix(int16_t* samples, size_t frames) {
  int32_t mix[kBlockFrames * kChannels];
  size_t active = 0;
  for (size_t done = 0; done < frames;) {
    const size_t count = std::min(kBlockFrames, frames - done);
    std::fill(mix, mix + count * kChannels, 0);
    size_t blockActive = 0;
    for (auto& [handle, music] : layer.musics) {
      blockActive = std::max(blockActive, music->MixInto(mix, count, layer.clock));
    }
    std::transform(mix, mix + count * kChannels, samples + done * kChannels, Saturate);
    layer.clock += count;
    active += blockActive;
    done += count;
  }
  return active;
}

bool PlaysOnSilentClock() {
  return layer.output == Output::kSilent || (layer.output == Output::kDevice && layer.lost);
}

uint64_t SilentFrameAt(double seconds) {
  const double elapsed = std::max(0.0, seconds - layer.silent.at);
  return layer.silent.frame + static_cast<uint64_t>(elapsed * layer.rate);
}

// Hands the device first what was rendered ahead while it was lost. Lock held.
size_t FillFromAhead(int16_t* samples, size_t frames) {
  const size_t count = std::min(frames, layer.ahead.size() / kChannels);
  std::copy_n(layer.ahead.begin(), count * kChannels, samples);
  layer.ahead.erase(layer.ahead.begin(), layer.ahead.begin() + static_cast<ptrdiff_t>(count * kChannels));
  return count;
}

void FillDevice(int16_t* samples, size_t frames) {
  std::lock_guard guard(layer.lock);
  // A lost output's last breath: the silent clock plays now.
  if (layer.lost) {
    std::fill(samples, samples + frames * kChannels, 0);
    return;
  }
  const size_t early = FillFromAhead(samples, frames);
  Mix(samples + early * kChannels, frames - early);
  layer.playhead.Filled(layer.clock, DeviceHeldFrames(), SecondsNow());
}

// The silent output plays at the pace of the clock: render and drop whatever
// has come due by `seconds`. Lock held.
void CatchUpSilentOutput(double seconds) {
  int16_t dropped[kBlockFrames * kChannels];
  const uint64_t due = SilentFrameAt(seconds);
  while (layer.clock < due) Mix(dropped, std::min<uint64_t>(kBlockFrames, due - layer.clock));
}

// The lost device's silent clock: forgets what has been heard by `now` and
// renders ahead what is asked up to `asked`, keeping it for the next device.
// Lock held.
void CatchUpLostDevice(double now, double asked) {
  const uint64_t heard = SilentFrameAt(now);
  const uint64_t keptFrom = layer.clock - layer.ahead.size() / kChannels;
  if (heard > keptFrom) {
    const uint64_t forget = std::min<uint64_t>(heard - keptFrom, layer.ahead.size() / kChannels);
    layer.ahead.erase(layer.ahead.begin(), layer.ahead.begin() + static_cast<ptrdiff_t>(forget * kChannels));
  }
  if (layer.clock < heard) CatchUpSilentOutput(now);
  const uint64_t due = SilentFrameAt(asked);
  int16_t block[kBlockFrames * kChannels];
  while (layer.clock < due) {
    const size_t count = std::min<uint64_t>(kBlockFrames, due - layer.clock);
    Mix(block, count);
    layer.ahead.insert(layer.ahead.end(), block, block + count * kChannels);
  }
}

// Brings a clock that plays without a device up to now. Lock held.
void CatchUp() {
  if (!layer.initialized || !layer.started || !PlaysOnSilentClock()) return;
  const double now = SecondsNow();
  if (layer.lost) {
    CatchUpLostDevice(now, now);
  } else {
    CatchUpSilentOutput(now);
  }
}

// The frame a playing device makes heard `ahead` seconds from now: the one it
// says it is playing (a clock of its own) or the playhead's reckoning, never
// past what was mixed. Lock held.
uint64_t PlayingDeviceHeard(double now, double ahead) {
  uint64_t heard = 0;
  if (DeviceHeardFrame(&heard)) {
    return std::min(layer.deviceOrigin + heard + static_cast<uint64_t>(std::max(0.0, ahead) * layer.rate),
                    layer.clock);
  }
  return layer.playhead.Heard(now + ahead);
}

// The frame heard `ahead` seconds from now. Lock held.
uint64_t HeardFrame(double ahead = 0.0) {
  if (layer.output != Output::kDevice) return layer.clock;
  const double now = SecondsNow();
  if (!layer.lost) return PlayingDeviceHeard(now, ahead);
  if (layer.started) CatchUpLostDevice(now, now + std::max(0.0, ahead));
  return std::min(SilentFrameAt(now + std::max(0.0, ahead)), layer.clock);
}

bool DevicePlaying() {
  std::lock_guard guard(layer.lock);
  return layer.initialized && layer.started && layer.output == Output::kDevice && !layer.lost;
}

// The music behind `handle`, brought up to date; null (and kErrorHandle) when
// there is none. Lock held.
ModuleMusic* Find(uint32_t handle) {
  CatchUp();
  const auto found = layer.musics.find(handle);
  if (found == layer.musics.end()) {
    layer.error = layer.initialized ? kErrorHandle : kErrorNotInitialized;
    return nullptr;
  }
  layer.error = kErrorNone;
  return found->second.get();
}

// Runs `action` on the music behind `handle`, if there is one.
template <typename Action>
void WithMusic(uint32_t handle, Action action) {
  std::lock_guard guard(layer.lock);
  if (ModuleMusic* music = Find(handle)) action(*music);
}

// On the keeper's thread: the device output plays on silently from the frame
// heard at `lostAt`, and the lost output is closed.
void GoSilent(double lostAt) {
  {
    std::lock_guard guard(layer.lock);
    if (!layer.initialized || layer.output != Output::kDevice || layer.lost) return;
    const uint64_t heard = layer.started ? PlayingDeviceHeard(lostAt, 0.0) : layer.clock;
    layer.silent = {std::min(heard, layer.clock), lostAt};
    layer.ahead.clear();
    layer.lost = true;
  }
  openDeviceId = 0;
  // Outside the lock: closing waits for the output's thread, which may be waiting for it.
  std::lock_guard calls(deviceCalls);
  CloseDevice();
}

// On the keeper's thread: opens an output again; the music joins it at the
// frame the silent clock has come to, which the device plays first.
bool Rejoin() {
  int rate = kSampleRate;
  {
    std::lock_guard guard(layer.lock);
    if (!layer.lost) return true;
    rate = layer.rate;
  }
  // SDL calls back holding its own device lock, so we never call into it holding ours.
  std::lock_guard calls(deviceCalls);
  if (ReopenDevice(rate, FillDevice) != kErrorNone) return false;
  bool start = false;
  {
    std::lock_guard guard(layer.lock);
    const double now = SecondsNow();
    if (layer.started) CatchUpLostDevice(now, now);
    const uint64_t first = layer.clock - layer.ahead.size() / kChannels;
    layer.lost = false;
    layer.deviceOrigin = first;
    layer.playhead.Filled(layer.clock, layer.clock - first, now);
    start = layer.started;
  }
  openDeviceId = OpenDeviceId();
  if (start) StartDevice();
  return true;
}

DeviceKeeper keeper({GoSilent, Rejoin}, kRetryEvery);

}  // namespace

void ReportDeviceLost() { keeper.ReportLost(); }

void SelectOutput(Output output) {
  std::lock_guard guard(layer.lock);
  layer.selected = output;
}

bool Init(int, int frequency, int) {
  Output output = Output::kDevice;
  {
    std::lock_guard guard(layer.lock);
    if (layer.initialized || frequency <= 0) {
      layer.error = layer.initialized ? kErrorAlreadyInitialized : kErrorParameter;
      return false;
    }
    output = layer.selected;
  }
  // SDL calls back holding its own device lock, so we never call into SDL
  // holding ours. The device stays paused until Start: no callback comes yet.
  const int error = output == Output::kDevice ? OpenDevice(frequency, FillDevice) : kErrorNone;
  std::lock_guard guard(layer.lock);
  layer.error = error;
  if (error != kErrorNone) return false;
  layer.output = output;
  layer.rate = frequency;
  layer.clock = 0;
  layer.started = false;
  layer.playhead = DevicePlayhead(frequency);
  layer.deviceOrigin = 0;
  layer.lost = false;
  layer.ahead.clear();
  layer.initialized = true;
  openDeviceId = output == Output::kDevice ? OpenDeviceId() : 0;
  return true;
}

int ErrorGetCode() {
  std::lock_guard guard(layer.lock);
  return layer.error;
}

void Start() {
  bool startDevice = false;
  {
    std::lock_guard guard(layer.lock);
    if (!layer.initialized) {
      layer.error = kErrorNotInitialized;
      return;
    }
    layer.error = kErrorNone;
    if (layer.started) return;
    layer.started = true;
    layer.silent = {layer.clock, SecondsNow()};
    startDevice = layer.output == Output::kDevice && !layer.lost;
  }
  if (startDevice) StartDevice();
}

void Free() {
  // First the keeper: no output opens again behind our back.
  keeper.End();
  bool device = false;
  {
    std::lock_guard guard(layer.lock);
    device = layer.initialized && layer.output == Output::kDevice;
  }
  // Outside the lock: closing waits for the audio thread, which may be waiting for it.
  if (device) CloseDevice();
  std::lock_guard guard(layer.lock);
  layer.musics.clear();
  layer.error = layer.initialized ? kErrorNone : kErrorNotInitialized;
  layer.initialized = false;
  layer.started = false;
  layer.lost = false;
  openDeviceId = 0;
}

uint32_t MusicLoad(const void* data, size_t length) {
  int rate = 0;
  {
    std::lock_guard guard(layer.lock);
    if (!layer.initialized) {
      layer.error = kErrorNotInitialized;
      return 0;
    }
    rate = layer.rate;
  }
  // Parsing a module takes a while: outside the lock, so the device's callback
  // never waits for it.
  int error = kErrorNone;
  auto music = ModuleMusic::Load(data, length, rate, &error);
  std::lock_guard guard(layer.lock);
  layer.error = layer.initialized ? error : kErrorNotInitialized;
  if (!music || !layer.initialized) return 0;
  const uint32_t handle = layer.nextHandle++;
  if (layer.nextHandle == 0) layer.nextHandle = 1;
  layer.musics[handle] = std::move(music);
  return handle;
}

void MusicPlay(uint32_t music) {
  WithMusic(music, [](ModuleMusic& m) { m.Play(layer.clock); });
}

void MusicCue(uint32_t music) {
  WithMusic(music, [](ModuleMusic& m) {
    m.Play(layer.clock);
    m.Pause();
  });
}

void ChannelStop(uint32_t music) {
  WithMusic(music, [](ModuleMusic& m) { m.Stop(); });
}

void ChannelPause(uint32_t music) {
  WithMusic(music, [](ModuleMusic& m) { m.Pause(); });
}

void ChannelResume(uint32_t music) {
  WithMusic(music, [](ModuleMusic& m) { m.Resume(); });
}

void MusicFree(uint32_t music) {
  std::lock_guard guard(layer.lock);
  if (Find(music) != nullptr) layer.musics.erase(music);
}

uint32_t ChannelGetPosition(uint32_t music) { return ChannelGetPositionAhead(music, 0.0); }

uint32_t ChannelGetPositionAhead(uint32_t music, double seconds) {
  uint32_t position = 0;
  WithMusic(music, [&](ModuleMusic& m) { position = m.PackedPosition(HeardFrame(seconds)); });
  return position;
}

int ChannelIsActive(uint32_t music) {
  int active = 0;
  WithMusic(music, [&](ModuleMusic& m) { active = m.Active(HeardFrame()) ? 1 : 0; });
  return active;
}

void ChannelSetPosition(uint32_t music, int order, int row) {
  // What the device holds was rendered from the old place: dropped first, the
  // new place is heard at once (a fill in between hands over the old place's
  // next frames, dropped or not). Outside our lock, which the output's thread
  // takes holding its own; skipped while the keeper is busy with the output.
  std::unique_lock calls(deviceCalls, std::try_to_lock);
  if (calls.owns_lock() && DevicePlaying()) DropDeviceAhead();
  WithMusic(music, [&](ModuleMusic& m) { m.SetPosition(order, row, layer.clock); });
}

void ChannelSetLoop(uint32_t music, int first, int last) {
  WithMusic(music, [&](ModuleMusic& m) { m.SetLoop(first, last); });
}

int MusicOrderCount(uint32_t music) {
  int count = 0;
  WithMusic(music, [&](ModuleMusic& m) { count = m.OrderCount(); });
  return count;
}

size_t ChannelSkip(uint32_t music, size_t frames, uint32_t* position) {
  size_t skipped = 0;
  *position = 0;
  WithMusic(music, [&](ModuleMusic& m) { skipped = m.Skip(frames, layer.clock, position); });
  return skipped;
}

void NoticeDeviceRemoved(uint32_t deviceId) {
  if (deviceId != 0 && deviceId == openDeviceId) ReportDeviceLost();
}

size_t RenderOffline(int16_t* samples, size_t frames) {
  std::lock_guard guard(layer.lock);
  if (!layer.initialized || layer.output != Output::kOffline || samples == nullptr) return 0;
  return Mix(samples, frames);
}

}  // namespace platform::audio
