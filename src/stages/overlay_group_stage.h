// OverlayGroupStage: the composite of the four stages drawn over the 3D effects
// in the second half of the show: the credits, the scrolling text, the picture
// show and the music-cued flash. It gives each child its timing and music
// trigger, forwards the stage operations in fixed orders and draws the flash on
// top of the others.
#pragma once

#include <memory>

#include "base/stage.h"
#include "stages/credits_stage.h"
#include "stages/flash_stage.h"
#include "stages/picture_show_stage.h"
#include "stages/text_scroll_stage.h"

class OverlayGroupStage : public Stage {
 public:
  // Builds the four children with their timing; nothing is loaded.
  OverlayGroupStage();
  // Takes four children built elsewhere (tests watch the group through them) and
  // gives them the same timing as the built ones.
  OverlayGroupStage(std::unique_ptr<FlashStage> flashChild,
                    std::unique_ptr<PictureShowStage> picturesChild,
                    std::unique_ptr<TextScrollStage> textScrollChild,
                    std::unique_ptr<CreditsStage> creditsChild);
  // The children go in the reverse order of the fields: credits, text, pictures, flash.
  ~OverlayGroupStage() override = default;

  int Init() override;
  int Free() override;
  void Update(float time, int32_t position) override;
  void Render() override;
  void RenderLooksOf(int order) override;
  void ReleaseGLObjects() override;

  float frame = -1.0f;  // scaledTime of the last Update
  std::unique_ptr<FlashStage> flash;
  std::unique_ptr<PictureShowStage> pictures;
  std::unique_ptr<TextScrollStage> textScroll;
  std::unique_ptr<CreditsStage> credits;
};
