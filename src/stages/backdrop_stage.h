// BackdropStage: the back layer of the backdrop group. It fills the view with one
// of three pictures, chosen by music position: a full-screen backdrop, a small
// pattern tiled over the screen and scrolling, and a greetings picture; at the
// end it fades the backdrop to black and ends itself.
#pragma once

#include <array>

#include "base/stage.h"
#include "platform/gl.h"

class BackdropStage : public Stage {
 public:
  int Init() override;
  void Update(float time, int32_t position) override;
  void Render() override;
  void RenderEveryLook() override;
  void ReleaseGLObjects() override;

  int phase = 0;                      // which picture is shown, 0 to 7
  float frame = -1.0f;                // scaledTime of the last Update
  std::array<GLuint, 3> textures{};   // [0] backdrop, [1] tile, [2] greetings
  int loaded = 0;                     // 1 while the three textures exist
  float brightness = 0.0f;            // colour factor of the final fade
  float scroll = 0.0f;                // texture offset of the tiled pattern, in [0, 1]
};

// Forgets the local time and fade start that the stage keeps
// across frames, as at program start.
void ResetBackdropStageMemory();
