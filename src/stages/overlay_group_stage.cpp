// OverlayGroupStage: the children's timing and the fixed orders in which the
// group passes the stage operations on to them.
#include "stages/overlay_group_stage.h"

#include <array>
#include <utility>

namespace {

// Init, Free and Update reach the children in this order.
std::array<Stage*, 4> ChildrenInUpdateOrder(const OverlayGroupStage& group) {
  return {group.pictures.get(), group.flash.get(), group.textScroll.get(), group.credits.get()};
}

// The layers from the bottom up: the flash lies on top of everything.
std::array<Stage*, 4> ChildrenInRenderOrder(const OverlayGroupStage& group) {
  return {group.textScroll.get(), group.credits.get(), group.pictures.get(), group.flash.get()};
}

}  // namespace

OverlayGroupStage::OverlayGroupStage()
    : OverlayGroupStage(std::make_unique<FlashStage>(), std::make_unique<PictureShowStage>(),
                        std::make_unique<TextScrollStage>(), std::make_unique<CreditsStage>()) {}

OverlayGroupStage::OverlayGroupStage(std::unique_ptr<FlashStage> flashChild,
                                     std::unique_ptr<PictureShowStage> picturesChild,
                                     std::unique_ptr<TextScrollStage> textScrollChild,
                                     std::unique_ptr<CreditsStage> creditsChild)
    : flash(std::move(flashChild)),
      pictures(std::move(picturesChild)),
      textScroll(std::move(textScrollChild)),
      credits(std::move(creditsChild)) {
  // A triggered child runs from the moment the music reaches its trigger,
  // whatever its start value.
  flash->SetTiming(0.0f, kForever, 30.0f);
  pictures->SetTiming(1.0f, kForever, 30.0f);
  pictures->triggerPos = MusicPos(37, 0);
  textScroll->SetTiming(0.0f, 50.0f, 30.0f);
  textScroll->triggerPos = MusicPos(26, 0);
  credits->SetTiming(0.0f, kForever, 30.0f);
  credits->triggerPos = MusicPos(5, 32);
}

int OverlayGroupStage::Init() {
  return CallUntilFailure(ChildrenInUpdateOrder(*this), &Stage::Init);
}

int OverlayGroupStage::Free() {
  return CallUntilFailure(ChildrenInUpdateOrder(*this), &Stage::Free);
}

// The children get the demo clock, not the group's local time.
void OverlayGroupStage::ReleaseGLObjects() {
  for (Stage* child : ChildrenInUpdateOrder(*this)) child->ReleaseGLObjects();
}

void OverlayGroupStage::Update(float time, int32_t position) {
  Stage::Update(time, position);
  frame = scaledTime;
  if (frame < 0.0f) return;
  for (Stage* child : ChildrenInUpdateOrder(*this)) child->Update(time, position);
}

void OverlayGroupStage::Render() {
  if (frame < 0.0f) return;
  for (Stage* child : ChildrenInRenderOrder(*this)) child->Render();
}

void OverlayGroupStage::RenderLooksOf(int order) {
  if (frame < 0.0f) return;
  for (Stage* child : ChildrenInRenderOrder(*this)) child->RenderLooksOf(order);
}
