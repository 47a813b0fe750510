// FlashStage: a white flash over the whole screen at each of fifteen music cues,
// added to the picture at full brightness and fading out in 0.33 seconds. After
// the fifteenth cue the stage ends itself.
#pragma once

#include <array>

#include "base/stage.h"

class FlashStage : public Stage {
 public:
  static constexpr int kCueCount = 15;

  int Init() override;
  void Update(float time, int32_t position) override;
  void Render() override;
  // Before the order of the next cue: the flash as it starts.
  void RenderLooksOf(int order) override;

  float frame = -1.0f;  // scaledTime of the last Update
  float level = -1.0f;  // flash brightness; negative: no flash
  int cueIndex = 0;     // next cue to wait for
  std::array<int32_t, kCueCount> cues{};  // cue music positions, ascending
};

// Forgets the running flash, as at program start.
void ResetFlashStageMemory();
