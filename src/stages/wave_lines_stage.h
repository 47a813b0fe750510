// WaveLinesStage: a pair of thin blue horizontal bars and a pair of thin blue
// vertical bars across the screen, each pair with a chain of soft white points
// waving between its bars. With point parameters the points' size follows
// their distance, so the chains seem to swing towards the viewer. The stage
// shows and hides itself by music position and ends itself.
#pragma once

#include "base/stage.h"

class WaveLinesStage : public Stage {
 public:
  int Init() override;
  void Update(float time, int32_t position) override;
  void Render() override;
  void RenderEveryLook() override;

  int phase = 0;           // music-driven phase, 0 to 6
  float frame = -1.0f;     // scaledTime of the last Update
  int hidden = 1;          // nothing is drawn while it is non-zero
  float offsetY = 0.5f;    // y of the horizontal bar pair
  float offsetX = 0.75f;   // x of the vertical bar pair
  float wave = 0.0f;       // phase of the point waves in radians
};

// Forgets the local time that the stage keeps across frames, as
// at program start.
void ResetWaveLinesStageMemory();
