// BackdropGroupStage: the layers' timing and triggers, and the fixed orders in
// which the group initialises, frees, updates, draws and destroys them.
#include "stages/backdrop_group_stage.h"

#include <array>

namespace {

// The title's own duration for SetTiming; the other three layers run with kForever.
constexpr float kTitleDuration = 17.58f;
constexpr float kLayerRate = 30.0f;

template <typename Layer>
std::unique_ptr<Layer> MakeLayer(float duration, int32_t trigger) {
  auto layer = std::make_unique<Layer>();
  layer->SetTiming(0.0f, duration, kLayerRate);
  layer->triggerPos = trigger;
  return layer;
}

// Order used for update, GL release and RenderLooksOf; Init, Free and destruction each use their
// own fixed order.
std::array<Stage*, 4> LayersInUpdateOrder(const BackdropGroupStage& group) {
  return {group.waveLines.get(), group.discRing.get(), group.title.get(), group.backdrop.get()};
}

}  // namespace

BackdropGroupStage::BackdropGroupStage() {
  discRing = MakeLayer<DiscRingStage>(kForever, MusicPos(15, 48));
  backdrop = MakeLayer<BackdropStage>(kForever, MusicPos(5, 48));
  waveLines = MakeLayer<WaveLinesStage>(kForever, MusicPos(9, 48));
  title = MakeLayer<TitlePictureStage>(kTitleDuration, MusicPos(50, 0));
}

BackdropGroupStage::~BackdropGroupStage() {
  waveLines.reset();
  title.reset();
  discRing.reset();
  backdrop.reset();
}

int BackdropGroupStage::Init() {
  // Initialises wave lines, title, disc ring, then backdrop, and returns what CallUntilFailure
  // gives back.
  return CallUntilFailure({waveLines.get(), title.get(), discRing.get(), backdrop.get()},
                          &Stage::Init);
}

int BackdropGroupStage::Free() {
  return CallUntilFailure({title.get(), discRing.get(), waveLines.get(), backdrop.get()},
                          &Stage::Free);
}

void BackdropGroupStage::ReleaseGLObjects() {
  for (Stage* layer : LayersInUpdateOrder(*this)) layer->ReleaseGLObjects();
}

void BackdropGroupStage::Update(float time, int32_t position) {
  Stage::Update(time, position);
  frame = scaledTime;
  // While the group's scaled time is negative no layer is updated, and Render and RenderLooksOf
  // draw nothing either.
  if (frame < 0.0f) return;
  for (Stage* layer : LayersInUpdateOrder(*this)) layer->Update(time, position);
}

void BackdropGroupStage::Render() {
  if (frame < 0.0f) return;
  // Back to front: the title's darkening covers the backdrop; lines and discs
  // lie over both.
  backdrop->Render();
  title->Render();
  waveLines->Render();
  discRing->Render();
}

void BackdropGroupStage::RenderLooksOf(int order) {
  if (frame < 0.0f) return;
  for (Stage* child : LayersInUpdateOrder(*this)) child->RenderLooksOf(order);
}
