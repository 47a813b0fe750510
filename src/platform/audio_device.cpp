// The SDL audio device behind the audio layer's device output.
#include "platform/audio_device.h"

#include <SDL.h>

#include "platform/audio.h"

namespace platform::audio {

namespace {

// 1024 frames (23 ms at 44100 Hz) per callback: small enough for a close
// playhead, large enough not to starve on a busy machine.
constexpr Uint16 kCallbackFrames = 1024;

SDL_AudioDeviceID device = 0;
DeviceFill deviceFill = nullptr;
Uint16 obtainedFrames = 0;

void Callback(void*, Uint8* stream, int length) {
  deviceFill(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / (sizeof(int16_t) * kChannels));
}

}  // namespace

int OpenDevice(int rate, DeviceFill fill) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return kErrorNoDevice;
  SDL_AudioSpec wanted{};
  wanted.freq = rate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kChannels;
  wanted.samples = kCallbackFrames;
  wanted.callback = Callback;
  SDL_AudioSpec obtained{};
  deviceFill = fill;
  // No changes allowed: SDL converts to whatever the hardware takes.
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return kErrorNoDevice;
  }
  obtainedFrames = obtained.samples;
  return kErrorNone;
}

// The block just handed over and the one playing in front of it.
uint64_t DeviceHeldFrames() { return 2 * uint64_t{obtainedFrames}; }

// SDL tells nothing of its device's clock.
bool DeviceHeardFrame(uint64_t*) { return false; }

void StartDevice() {
  if (device != 0) SDL_PauseAudioDevice(device, 0);
}

uint32_t OpenDeviceId() { return device; }

void CloseDevice() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device = 0;
}

}  // namespace platform::audio
