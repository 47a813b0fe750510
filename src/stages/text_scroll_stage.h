// TextScrollStage: fourteen lines of text rising up the screen. The lines are
// bands cut from three pictures, each drawn sharp and alpha-blended, and again
// nearer the viewer, shifted right, as a faint additive glow of four slightly
// offset copies. The stage ends itself at order 34.
#pragma once

#include <array>

#include "base/stage.h"
#include "platform/gl.h"

class TextScrollStage : public Stage {
 public:
  static constexpr int kPictureCount = 3;
  static constexpr int kLineCount = 14;

  int Init() override;
  void Update(float time, int32_t position) override;
  void Render() override;
  void RenderEveryLook() override;
  void ReleaseGLObjects() override;

  float frame = -1.0f;                          // scaledTime of the last Update
  std::array<GLuint, kPictureCount> textures{};  // "g\1.jpg", "g\2.jpg", "g\3.jpg"
  int loaded = 0;                                // 1 while the textures are alive
  float scrollY = -1.0f;                         // vertical offset of the first line
};

// Forgets the local time that the scroll remembers between updates,
// as at program start.
void ResetTextScrollStageMemory();
