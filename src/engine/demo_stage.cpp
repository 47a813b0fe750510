// Placeholder until the timeline lands: a root stage that draws nothing.
#include "engine/demo_stage.h"

DemoStage::DemoStage() = default;
DemoStage::~DemoStage() = default;
int DemoStage::Init() { return 0; }
int DemoStage::Free() { return 0; }
void DemoStage::Update(float time, int32_t position) {
  Stage::Update(time, position);
  sceneTime = scaledTime;
}
void DemoStage::Render() {}
