// The device output's choice: the sound server's own client when a server
// answers, since only it knows how long the sound takes to reach the speaker;
// SDL's audio otherwise, and whenever SDL_AUDIODRIVER names a driver (the tests'
// dummy and disk drivers, or SDL's own pulseaudio driver on purpose).
#include <cstdlib>

#include "platform/audio.h"
#include "platform/audio_outputs.h"

namespace platform::audio {

namespace {

const DeviceOutput* opened = &kSdlOutput;

bool SdlDriverAskedFor() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return driver != nullptr && *driver != '\0';
}

}  // namespace

int OpenDevice(int rate, DeviceFill fill) {
  if (!SdlDriverAskedFor() && kServerOutput.open(rate, fill) == kErrorNone) {
    opened = &kServerOutput;
    return kErrorNone;
  }
  opened = &kSdlOutput;
  return kSdlOutput.open(rate, fill);
}

uint64_t DeviceHeldFrames() { return opened->heldFrames(); }

// Neither the server's client nor SDL plays by a clock of its own that we could
// read: the playhead reckons the heard frame from what they hold.
bool DeviceHeardFrame(uint64_t*) { return false; }

void StartDevice() { opened->start(); }

void CloseDevice() { opened->close(); }

uint32_t OpenDeviceId() { return opened->id(); }

}  // namespace platform::audio
