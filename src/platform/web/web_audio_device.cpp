// The page's sound: the page's sound output (web/sound.js, Module.pageSound),
// made on Play within the click, as browsers demand. It renders the music
// ahead on the page's thread through vantaris_fill_sound, plays it in an audio
// worklet, and knows from the audio clock which output frame is heard; when the
// browser keeps the sound from starting it plays on the clock in silence.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_device.h"

namespace platform::audio {

namespace {

DeviceFill gFill = nullptr;
std::vector<int16_t> gBlock;
bool gOpen = false;

EM_JS(int, OpenPageSound, (int rate), {
  if (!Module.pageSound) return 0;
  return Module.pageSound.open(rate, (frames) => {
    const at = Module._vantaris_fill_sound(frames) >> 1;
    return HEAP16.subarray(at, at + 2 * frames);
  }) ? 1 : 0;
});

EM_JS(void, StartPageSound, (), { if (Module.pageSound) Module.pageSound.start(); });

EM_JS(void, ClosePageSound, (), { if (Module.pageSound) Module.pageSound.close(); });

EM_JS(double, PageSoundHeardFrame, (), { return Module.pageSound ? Module.pageSound.heardFrame() : -1; });

}  // namespace

int OpenDevice(int rate, DeviceFill fill) {
  gFill = fill;
  gOpen = OpenPageSound(rate) != 0;
  return gOpen ? kErrorNone : kErrorNoDevice;
}

// The page's output is never lost, so never opened again; were it, it would open anew.
int ReopenDevice(int rate, DeviceFill fill) { return OpenDevice(rate, fill); }

// Unused: the page's output knows the heard frame itself.
uint64_t DeviceHeldFrames() { return 0; }

bool DeviceHeardFrame(uint64_t* frame) {
  if (!gOpen) return false;
  const double heard = PageSoundHeardFrame();
  if (heard < 0) return false;
  *frame = static_cast<uint64_t>(std::floor(heard));
  return true;
}

void StartDevice() { StartPageSound(); }

void CloseDevice() {
  if (gOpen) ClosePageSound();
  gOpen = false;
}

// The page's output renders a few hundred ms ahead and keeps it: a seek is
// heard that much later.
void DropDeviceAhead() {}

// The page has one sound output, which no event takes away.
uint32_t OpenDeviceId() { return gOpen ? 1 : 0; }

}  // namespace platform::audio

// Called by the page's sound output for its next `frames` frames; returns the
// interleaved stereo samples, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE int16_t* vantaris_fill_sound(int frames) {
  using namespace platform::audio;
  gBlock.resize(static_cast<size_t>(frames) * kChannels);
  if (gFill != nullptr) gFill(gBlock.data(), static_cast<size_t>(frames));
  return gBlock.data();
}
