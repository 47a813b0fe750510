// The audio layer's calls: the chosen output, its clock, the music handles, and
// the mix that every output renders through.
//
// One lock guards all of it, because the device output renders on SDL's audio
// thread while the show asks for positions on its own; libopenmpt's modules are
// thus used by one thread at a time. The output clock counts the frames handed to
// the output; what the listener hears is the clock minus what the output still
// holds in front of the speaker (as the device says with each block it takes;
// nothing for the silent and offline outputs).
#include "platform/audio.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "platform/audio_device.h"
#include "platform/audio_music.h"
#include "platform/audio_positions.h"

namespace platform::audio {

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Layer {
  std::mutex lock;
  Output selected = Output::kDevice;
  Output output = Output::kDevice;
  bool initialized = false;
  bool started = false;
  int rate = kSampleRate;
  int error = kErrorNone;
  uint64_t clock = 0;  // frames handed to the output
  DevicePlayhead playhead{kSampleRate};
  SteadyClock::time_point startedAt;
  std::map<uint32_t, std::unique_ptr<ModuleMusic>> musics;
  uint32_t nextHandle = 1;
};

Layer layer;

double SecondsNow() { return std::chrono::duration<double>(SteadyClock::now().time_since_epoch()).count(); }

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

void FillDevice(int16_t* samples, size_t frames) {
  std::lock_guard guard(layer.lock);
  Mix(samples, frames);
  layer.playhead.Filled(layer.clock, DeviceHeldFrames(), SecondsNow());
}

// The silent output plays at the pace of the clock: render and drop whatever
// has come due since it started. Lock held.
void CatchUpSilentOutput() {
  if (!layer.initialized || layer.output != Output::kSilent || !layer.started) return;
  const double elapsed = std::chrono::duration<double>(SteadyClock::now() - layer.startedAt).count();
  const auto due = static_cast<uint64_t>(elapsed * layer.rate);
  int16_t dropped[kBlockFrames * kChannels];
  while (layer.clock < due) Mix(dropped, std::min<uint64_t>(kBlockFrames, due - layer.clock));
}

// The frame heard `ahead` seconds from now: the one the device says it is playing
// (the page's audio clock) or the playhead's reckoning, never past what was mixed.
uint64_t HeardFrame(double ahead = 0.0) {
  if (layer.output != Output::kDevice) return layer.clock;
  uint64_t heard = 0;
  if (DeviceHeardFrame(&heard)) {
    return std::min(heard + static_cast<uint64_t>(std::max(0.0, ahead) * layer.rate), layer.clock);
  }
  return layer.playhead.Heard(SecondsNow() + ahead);
}

// The music behind `handle`, brought up to date; null (and kErrorHandle) when
// there is none. Lock held.
ModuleMusic* Find(uint32_t handle) {
  CatchUpSilentOutput();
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

}  // namespace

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
  layer.initialized = true;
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
    layer.startedAt = SteadyClock::now();
    startDevice = layer.output == Output::kDevice;
  }
  if (startDevice) StartDevice();
}

void Free() {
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
  if (deviceId == 0 || deviceId != OpenDeviceId()) return;
  // Outside the lock: closing waits for the audio thread, which may be waiting for it.
  CloseDevice();
  std::lock_guard guard(layer.lock);
  if (!layer.initialized || layer.output != Output::kDevice) return;
  layer.output = Output::kSilent;
  // The silent output renders what is due since it started: it started as long
  // ago as the device took to play what it was handed.
  layer.startedAt = SteadyClock::now() - std::chrono::duration_cast<SteadyClock::duration>(
                                             std::chrono::duration<double>(double(layer.clock) / layer.rate));
  std::fputs("Vantaris: the sound device was lost; the show goes on without sound\n", stderr);
}

size_t RenderOffline(int16_t* samples, size_t frames) {
  std::lock_guard guard(layer.lock);
  if (!layer.initialized || layer.output != Output::kOffline || samples == nullptr) return 0;
  return Mix(samples, frames);
}

}  // namespace platform::audio
