// TitlePictureStage: the group's emblem in the middle of the screen, with the
// whole screen darkened around it for a fade-in at the start and a fade-out
// towards the end.
#pragma once

#include "base/stage.h"
#include "platform/gl.h"

class TitlePictureStage : public Stage {
 public:
  int Init() override;
  void Update(float time, int32_t position) override;
  void Render() override;
  void RenderEveryLook() override;
  void ReleaseGLObjects() override;

  float frame = -1.0f;  // scaledTime of the last Update
  int loaded = 0;       // 1 while the texture exists
  GLuint texture = 0;   // the emblem picture
  float fade = 1.0f;    // brightness factor of the whole screen, 1 = untouched
};
