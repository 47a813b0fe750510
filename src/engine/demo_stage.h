// DemoStage: the root of the stage tree and the show's timeline. It owns the ten
// top-level stages, gives each its start, duration and music trigger, sets the
// lighting and fog that all effects share, and draws the children in a fixed
// order of layers (the logo first, the overlay group last, on top).
#pragma once

#include "engine/stage.h"

class DemoStage : public Stage {
 public:
  DemoStage();
  ~DemoStage() override;

  int Init() override;
  int Free() override;
  void Update(float time, int32_t position) override;
  void Render() override;

  float sceneTime = 0.0f;  // own scaledTime of the last Update; negative: draw nothing
};
