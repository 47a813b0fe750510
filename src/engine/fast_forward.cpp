// Skipping the music along the picture grid and updating the stage tree on the way.
#include "engine/fast_forward.h"

#include "engine/engine.h"
#include "base/stage.h"
#include "platform/audio.h"

namespace audio = platform::audio;

int64_t SkipToOrder(uint32_t music, int order, const FrameRate& rate,
                    const std::function<void(int64_t index, int32_t position)>& visit, int32_t* reached) {
  uint32_t position = 0;
  audio::ChannelSkip(music, 0, &position);
  int64_t index = 0;
  while ((MusicPosition(position) >> 16) < order) {
    visit(index, MusicPosition(position));
    ++index;
    const uint64_t wanted = rate.AudioFramesBefore(index, audio::kSampleRate);
    // A song that ends on the way leaves nothing to start from.
    if (audio::ChannelSkip(music, wanted, &position) < wanted) break;
  }
  if (reached != nullptr) *reached = MusicPosition(position);
  return index;
}

int64_t UpdateAlong(Stage& root, uint32_t music, int order, const FrameRate& rate, int32_t* reached) {
  return SkipToOrder(
      music, order, rate,
      [&](int64_t index, int32_t position) { root.Update(static_cast<float>(rate.TimeAt(index)), position); },
      reached);
}

int64_t FastForward(Stage& root, uint32_t music, int order, const FrameRate& rate) {
  audio::ChannelPause(music);
  const int64_t first = UpdateAlong(root, music, order, rate);
  audio::ChannelResume(music);
  return first;
}
