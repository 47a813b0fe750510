#include "stages/scene_stage.h"

#include "scene3ds/scene_model.h"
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
  return library->AllocScene(&scene) == SCENE_OK && library->Load(file, scene) == SCENE_OK;
}

float SceneStage::PoseScene(float frame, float loopFrames) {
  const float wrapped = WrapFrame(frame, loopFrames);
  library->SetFrame(wrapped);
  library->Update();
  return wrapped;
}
