// DiscRingStage: a slowly turning ring of ten translucent discs near the lower
// left corner, drawn over the other layers of the backdrop group. The disc
// picture's transparency comes from its brightness, so its dark parts vanish.
// The ring shows and hides itself by music position and ends itself.
#pragma once

#include "base/stage.h"
#include "platform/gl.h"

class DiscRingStage : public Stage {
 public:
  int Init() override;
  void Update(float time, int32_t position) override;
  void Render() override;
  void RenderEveryLook() override;
  void ReleaseGLObjects() override;

  int phase = 0;           // music-driven phase, 0 to 5
  float frame = -1.0f;     // scaledTime of the last Update
  int hidden = 1;          // nothing is drawn while it is non-zero
  GLuint texture = 0;      // the disc picture
  int loaded = 0;          // 1 while the texture exists
  int count = 10;          // discs in the ring
  float centreX = -1.2f;   // the ring's centre
  float centreY = -0.9f;
  float angle = 0.0f;      // turn of the whole ring in degrees, not wrapped
};

// Forgets the local time that the stage keeps across frames, as
// at program start.
void ResetDiscRingStageMemory();
