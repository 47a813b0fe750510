// SceneStage: the base of the stages that show a 3D Studio scene. It owns the
// scene library, made with the stage's options, and the one scene loaded into
// it, and poses that scene at the stage's animation frame.
#pragma once

#include <memory>

#include "base/stage.h"

class Scene3DS;
struct SceneData;

class SceneStage : public Stage {
 public:
  // `flags`: the library's SCENE_* options for this stage's scene.
  explicit SceneStage(int flags);
  // Frees the scene's contents (again, if Free already ran) and the scene.
  ~SceneStage() override;

  // Frees the scene's contents; the scene itself lives until the stage goes.
  int Free() override;

  std::unique_ptr<Scene3DS> library;
  SceneData* scene = nullptr;  // owned; its contents go in Free

 protected:
  // Makes the scene and loads `file` into it; false when either fails, after
  // naming the file and the reason on standard error.
  bool LoadScene(const char* file);
  // Poses the scene at `frame` wrapped into the animation's loop (0, loopFrames];
  // returns the wrapped frame.
  float PoseScene(float frame, float loopFrames);
};
