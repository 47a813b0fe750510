#include "stages/scene_stage.h"

#include <cstdio>

#include "scene3ds/scene_model.h"
#include "scene3ds/scene_result.h"
#include "stages/scene_drawing.h"

SceneStage::SceneStage(int flags) : library(std::make_unique<Scene3DS>(flags)) {}

SceneStage::~SceneStage() {
  if (scene != nullptr) library->FreeScene(scene);
  delete scene;
}

int SceneStage::Free() {
  library->FreeScene(scene);
  return 0;
}

bool SceneStage::LoadScene(const char* file) {
  // A second load replaces the first scene's content in the same record.
  int result = SCENE_OK;
  if (scene != nullptr) {
    library->FreeScene(scene);
  } else {
    result = library->AllocScene(&scene);
  }
  if (result == SCENE_OK) result = library->Load(file, scene);
  if (result == SCENE_OK) return true;
  // The show's report only says that the effects failed to start; this says which file and why.
  std::fprintf(stderr, "%s: %s\n", file, SceneLoadProblem(result));
  return false;
}

float SceneStage::PoseScene(float frame, float loopFrames) {
  const float wrapped = WrapFrame(frame, loopFrames);
  library->SetFrame(wrapped);
  library->Update();
  return wrapped;
}
