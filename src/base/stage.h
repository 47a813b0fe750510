// Stage: the base of every effect and of every composite that sequences effects.
//
// A stage's timing is either by the demo clock (it runs from `startTime` for
// `duration` seconds) or by the music (it waits until the music position reaches
// `triggerPos`, then runs for `duration` seconds from that moment). The base
// `Update` turns the clock into `localTime` (seconds since the start) and
// `scaledTime` (`localTime` x `rate`, frames at 30 per second); both read -1.0
// before the start and -2.0 after the end, and a stage draws nothing then.
//
// Music positions are packed as order << 16 | row.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

// The float nearest to 1e38 (bit pattern 0x7E967699): a stage that runs for ever.
constexpr float kForever = 9.9999997e37f;

// Music position of `order`, `row`, as every stage receives it.
constexpr int32_t MusicPos(int order, int row) { return (order << 16) | row; }

class Stage {
 public:
  Stage() = default;
  virtual ~Stage() = default;

  // Loads resources (GL context current). 0 or more is success.
  virtual int Init() { return 0; }
  // Releases what is not an OpenGL object. 0 or more is success.
  virtual int Free() { return 0; }
  // Advances to demo-clock `time` (seconds) at music `position`. Overrides call
  // the base first, with the same arguments.
  virtual void Update(float time, int32_t position);
  // Draws the current frame.
  virtual void Render() {}
  // Deletes the OpenGL objects the stage still holds (GL context current). A
  // stage normally lets them go in its first Update after its end; a tree given
  // up before that (the show brought to another position) calls this instead.
  virtual void ReleaseGLObjects() {}
  // Draws what the stage will show for the first time in music order `order`,
  // where no pixel shows and leaving the stage as it was: a driver prepares its
  // programs for a combination of state the first time it draws with it, and a
  // picture that has to wait for that comes late. By default: every look of a
  // stage whose music trigger lies in that order.
  virtual void RenderLooksOf(int order);
  // Draws each look the stage can have (each combination of state it draws
  // with), as Render would, and leaves its fields as they are.
  virtual void RenderEveryLook() {}

  void SetTiming(float start, float duration, float rate);

  float startTime = 0.0f;
  float rate = 30.0f;
  int32_t triggerPos = -1;  // 0 or less: no trigger, the stage starts by time
  int32_t prevMusicPos = 0;
  float duration = kForever;
  float localTime = 0.0f;
  float scaledTime = 0.0f;
  int32_t musicPos = 0;
  bool posChanged = false;
};

// Calls `operation` (Init or Free) on each stage in the order given and stops at
// the first negative result, which it returns; 0 when every call succeeds.
// Composites use it for their fixed Init and Free orders.
int CallUntilFailure(std::span<Stage* const> stages, int (Stage::*operation)());
inline int CallUntilFailure(std::initializer_list<Stage*> stages, int (Stage::*operation)()) {
  return CallUntilFailure(std::span<Stage* const>(stages.begin(), stages.size()), operation);
}
