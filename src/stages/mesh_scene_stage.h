// MeshSceneStage: the fogged "3d\makai.3ds" scene seen through its own camera
// "Camera01". Each mesh is compiled once into a display list and drawn every
// frame at its keyframed place, textured by a character of its name. The music
// hides the scene for a while (order 22 to 26), brings it back in fog, and ends
// the stage at order 34.
#pragma once

#include "platform/gl.h"
#include "stages/scene_stage.h"

class MeshSceneStage : public SceneStage {
 public:
  MeshSceneStage();

  int Init() override;
  void Update(float time, int32_t position) override;
  void Render() override;
  void RenderEveryLook() override;
  void ReleaseGLObjects() override;

  float frame = -1.0f;                // animation frame of the last Update
  int phase = 0;                      // 0 shown, 1 hidden, 2 fogged, 3 ending
  int loaded = 0;                     // 1 while textures and display lists exist
  GLuint textures[2] = {0, 0};        // "makai1.jpg", "makai2.jpg"
  int fogOn = 0;                      // 1 once the scene is drawn in fog

 private:
  bool cameraWarned_ = false;  // "Camera01" missing has been reported
};
