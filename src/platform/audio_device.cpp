// The device output's choice: the sound server's own client when a server
// answers, since only it knows how long the sound takes to reach the speaker;
// SDL's audio otherwise, and whenever SDL_AUDIODRIVER names a driver (the tests'
// dummy and disk drivers, or SDL's own pulseaudio driver on purpose).
#include <SDL.h>

#include <cstdlib>

#include "platform/audio.h"
#include "platform/audio_outputs.h"

namespace platform::audio {

namespace {

const DeviceOutput* opened = &kSdlOutput;
const DeviceOutput* forced = nullptr;

bool SdlDriverAskedFor() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return driver != nullptr && *driver != '\0';
}

}  // namespace

void OverrideDeviceOutput(const DeviceOutput* output) { forced = output; }

int OpenDevice(int rate, DeviceFill fill) {
  if (forced != nullptr) {
    opened = forced;
  } else if (!SdlDriverAskedFor() && kServerOutput.open(rate, fill) == kErrorNone) {
    opened = &kServerOutput;
    return kErrorNone;
  } else {
    opened = &kSdlOutput;
  }
  return opened->open(rate, fill);
}

// The same kind only: with the sound server gone, SDL would reach past it for
// the sound card itself (and keep it from the server once that is back).
// Called on the device keeper's thread, which SDL did not make: SDL frees what it
// keeps for a thread (its last error message) only when that thread asks it to.
int ReopenDevice(int rate, DeviceFill fill) {
  const int result = opened->open(rate, fill);
  SDL_TLSCleanup();
  return result;
}

uint64_t DeviceHeldFrames() { return opened->heldFrames(); }

bool DeviceHeardFrame(uint64_t* frame) { return opened->heardFrame != nullptr && opened->heardFrame(frame); }

void StartDevice() { opened->start(); }

void CloseDevice() { opened->close(); }

uint32_t OpenDeviceId() { return opened->id(); }

void DropDeviceAhead() {
  if (opened->drop != nullptr) opened->drop();
}

}  // namespace platform::audio
