// PolyhedronStage: the translucent, textured mesh "Hedra01" of "3d\styar.3ds",
// turning by its keyframed rotation. It stands left of centre, jumps right at
// order 14 and slides away to the right from order 15, row 33.
#pragma once

#include "platform/gl.h"
#include "stages/scene_stage.h"

struct SceneMesh;

class PolyhedronStage : public SceneStage {
 public:
  PolyhedronStage();

  int Init() override;
  void Update(float time, int32_t position) override;
  void Render() override;
  void RenderEveryLook() override;
  void ReleaseGLObjects() override;

  float frame = -1.0f;                // animation frame of the last Update
  int loaded = 0;                     // 1 while texture and display list exist
  GLuint texture = 0;                 // "styar.jpg"
  GLuint list = 0;                    // the compiled polyhedron
  float offsetX = 0.0f;               // horizontal position

 private:
  // The scene's mesh "Hedra01", or null.
  const SceneMesh* FindPolyhedron() const;
};

// Forgets the slide origin, which is kept for the whole run, as at
// program start.
void ResetPolyhedronStageMemory();
