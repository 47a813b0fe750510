// PictureSceneStage: the animated "3d\6scian2.3ds" scene in the standard view,
// lit and textured with three pictures chosen by a digit of each material's map
// name. The keyframer hierarchy is walked on the matrix stack; the meshes are
// display lists made by BuildMeshLists. From order 48 the whole scene recedes
// for 3.5 seconds, then the stage ends itself.
#pragma once

#include "platform/gl.h"
#include "stages/scene_stage.h"

class PictureSceneStage : public SceneStage {
 public:
  PictureSceneStage();

  int Init() override;
  void Update(float time, int32_t position) override;
  void Render() override;
  void RenderEveryLook() override;
  void ReleaseGLObjects() override;

  float frame = -1.0f;                // animation frame of the last Update
  int phase = 0;                      // 0 running, 1 receding, -1 finished
  int loaded = 0;                     // 1 while textures and display lists exist
  GLuint textures[3] = {0, 0, 0};     // "p\pict01_t.jpg", "p\pict02_t.jpg", "p\pict03_t.jpg"
  float offsetZ = 0.0f;               // z translation of the whole scene
};

// Forgets the recession span that the stage keeps across frames, as at program
// start.
void ResetPictureSceneStageMemory();
