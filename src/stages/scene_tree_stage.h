// SceneTreeStage: the space construct "3d\space_construct.3ds", seen through its
// camera "Camera01", unlit and alpha-blended with one texture that is its own
// alpha picture. The keyframer hierarchy is walked on the matrix stack, so each
// child inherits its ancestors' transforms, and the triangles go out in
// immediate mode every frame. The stage ends itself at order 36.
#pragma once

#include "platform/gl.h"
#include "stages/scene_stage.h"

class SceneTreeStage : public SceneStage {
 public:
  SceneTreeStage();

  int Init() override;
  void Update(float time, int32_t position) override;
  void Render() override;
  void RenderEveryLook() override;
  void ReleaseGLObjects() override;

  float frame = -1.0f;                // animation frame of the last Update
  int phase = 0;                      // 1 once the end position was reached
  int loaded = 0;                     // 1 while the texture exists
  GLuint texture = 0;                 // "space.jpg", alpha from itself

 private:
  bool cameraWarned_ = false;  // "Camera01" missing has been reported
};
