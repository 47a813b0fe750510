// PictureShowStage: three full-screen pictures, one at a time, each for one
// pattern of the song with pauses between them; after the third the stage ends
// itself.
#pragma once

#include <array>

#include "base/stage.h"
#include "platform/gl.h"

class PictureShowStage : public Stage {
 public:
  static constexpr int kPictureCount = 3;

  int Init() override;
  void Update(float time, int32_t position) override;
  void Render() override;
  void RenderEveryLook() override;
  void ReleaseGLObjects() override;

  int phase = 0;        // music-driven phase, 0 to 5
  int hidden = 1;       // 1 while no picture is to be shown
  int index = 2;        // the picture shown, counting down 2, 1, 0
  float frame = -1.0f;  // scaledTime of the last Update
  int loaded = 0;       // 1 while the textures are alive
  std::array<GLuint, kPictureCount> textures{};  // "p\pict01_s.jpg", "p\pict02_s.jpg", "p\pict03_s.jpg"
};
