// Skipping the music along the picture grid and updating the stage tree on the way.
#include "engine/fast_forward.h"

#include "engine/engine.h"
#include "base/stage.h"
#include "platform/audio.h"

namespace audio = platform::audio;

int64_t SkipToOrder(uint32_t music, int order, const FrameRate& rate,
                    const std::function<void(int64_t index, int32_t position)>& visit) {
  uint32_t reached = 0;
  audio::ChannelSkip(music, 0, &reached);
  int64_t index = 0;
  while ((MusicPosition(reached) >> 16) < order) {
    visit(index, MusicPosition(reached));
    ++index;
    const uint64_t wanted = rate.AudioFramesBefore(index, audio::kSampleRate);
    // A song that ends on the way leaves nothing to start from.
    if (audio::ChannelSkip(music, wanted, &reached) < wanted) break;
  }
  return index;
}

int64_t FastForward(Stage& root, uint32_t music, int order, const FrameRate& rate) {
  audio::ChannelPause(music);
  const int64_t first = SkipToOrder(music, order, rate, [&](int64_t index, int32_t position) {
    root.Update(static_cast<float>(rate.TimeAt(index)), position);
  });
  audio::ChannelResume(music);
  return first;
}
