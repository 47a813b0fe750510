// The page's sound: a Web Audio script processor on the audio context the page
// made when Play was clicked (browsers start sound only after a gesture). The
// browser asks for each block on the page's one thread, between frames, and we
// render it into 16-bit stereo, which the page spreads over the two channels.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_device.h"

namespace platform::audio {

namespace {

// 2048 frames (46 ms at 44100 Hz) per block: the smallest that keeps a busy
// page from running dry.
constexpr int kBlockFrames = 2048;

DeviceFill gFill = nullptr;
std::vector<int16_t> gBlock(kBlockFrames * kChannels);
bool gOpen = false;

EM_JS(int, OpenPageSound, (int rate, int frames), {
  const context = Module.audioContext;
  if (!context || context.sampleRate != rate) return 0;
  const node = context.createScriptProcessor(frames, 0, 2);
  node.onaudioprocess = (event) => {
    const samples = Module._vantaris_fill_sound() >> 1;
    const left = event.outputBuffer.getChannelData(0);
    const right = event.outputBuffer.getChannelData(1);
    for (let i = 0; i < left.length; ++i) {
      left[i] = HEAP16[samples + 2 * i] / 32768;
      right[i] = HEAP16[samples + 2 * i + 1] / 32768;
    }
  };
  Module.soundNode = node;
  return 1;
});

EM_JS(void, StartPageSound, (), {
  if (Module.soundNode) Module.soundNode.connect(Module.audioContext.destination);
});

EM_JS(void, ClosePageSound, (), {
  if (!Module.soundNode) return;
  Module.soundNode.disconnect();
  Module.soundNode.onaudioprocess = null;
  Module.soundNode = null;
});

}  // namespace

int OpenDevice(int rate, DeviceFill fill) {
  gFill = fill;
  gOpen = OpenPageSound(rate, kBlockFrames) != 0;
  return gOpen ? kErrorNone : kErrorNoDevice;
}

// The block just handed over and the one playing in front of it.
uint64_t DeviceHeldFrames() { return 2 * uint64_t{kBlockFrames}; }

void StartDevice() { StartPageSound(); }

void CloseDevice() {
  ClosePageSound();
  gOpen = false;
}

// The page has one sound output, which no event takes away.
uint32_t OpenDeviceId() { return gOpen ? 1 : 0; }

}  // namespace platform::audio

// Called by the page's sound node for its next block; returns the samples.
extern "C" EMSCRIPTEN_KEEPALIVE int16_t* vantaris_fill_sound() {
  using namespace platform::audio;
  if (gFill != nullptr) gFill(gBlock.data(), kBlockFrames);
  return gBlock.data();
}
