// SDL's audio device as the device output: SDL asks for each block on its audio
// thread, and is taken to hold that block and the one playing in front of it.
#include <SDL.h>

#include "platform/audio.h"
#include "platform/audio_outputs.h"

namespace platform::audio {

namespace sdl_output {

// 1024 frames (23 ms at 44100 Hz) per callback: small enough for a close
// playhead, large enough not to starve on a busy machine.
constexpr Uint16 kCallbackFrames = 1024;

SDL_AudioDeviceID device = 0;
DeviceFill deviceFill = nullptr;
Uint16 obtainedFrames = 0;

void Callback(void*, Uint8* stream, int length) {
  deviceFill(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / (sizeof(int16_t) * kChannels));
}

int Open(int rate, DeviceFill fill) {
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

// The block just handed over and the one playing in front of it. SDL does not
// say what a sound server behind it holds besides.
uint64_t HeldFrames() { return 2 * uint64_t{obtainedFrames}; }

void Start() {
  if (device != 0) SDL_PauseAudioDevice(device, 0);
}

uint32_t Id() { return device; }

void Close() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device = 0;
}

}  // namespace sdl_output

const DeviceOutput kSdlOutput{sdl_output::Open,  sdl_output::HeldFrames, sdl_output::Start,
                              sdl_output::Close, sdl_output::Id,         nullptr, nullptr};

}  // namespace platform::audio
