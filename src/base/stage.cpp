#include "base/stage.h"

void Stage::SetTiming(float start, float newDuration, float newRate) {
  startTime = start;
  duration = newDuration;
  rate = newRate;
  localTime = 0.0f;
  scaledTime = 0.0f;
}

void Stage::Update(float time, int32_t position) {
  // The comparison runs before the slots move, so it sees the position of two
  // updates ago: a trigger fires on the first position that has reached it and
  // differs from that one.
  posChanged = position != prevMusicPos;
  prevMusicPos = musicPos;
  musicPos = position;

  if (triggerPos > 0) {
    if (posChanged && position >= triggerPos) {
      triggerPos = -1;
      startTime = time;
      localTime = 0.0f;
      scaledTime = 0.0f;
    } else {
      localTime = scaledTime = -1.0f;
    }
    return;
  }

  const float elapsed = time - startTime;
  if (elapsed > duration) {
    localTime = scaledTime = -2.0f;
  } else if (elapsed < 0.0f) {
    localTime = scaledTime = -1.0f;
  } else {
    localTime = elapsed;
    scaledTime = elapsed * rate;
  }
}

void Stage::RenderLooksOf(int order) {
  // A trigger that has fired reads -1.
  if (triggerPos > 0 && triggerPos >> 16 == order) RenderEveryLook();
}

int CallUntilFailure(std::span<Stage* const> stages, int (Stage::*operation)()) {
  for (Stage* stage : stages) {
    const int result = (stage->*operation)();
    if (result < 0) return result;
  }
  return 0;
}
