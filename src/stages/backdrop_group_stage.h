// BackdropGroupStage: the whole backdrop of the show as one stage. It owns four
// layers (full-screen pictures, the title with its fade, the wave lines and the
// disc ring), gives them a common clock and draws them back to front. Each layer
// starts itself on its own music position.
#pragma once

#include <memory>

#include "base/stage.h"
#include "stages/backdrop_stage.h"
#include "stages/disc_ring_stage.h"
#include "stages/title_picture_stage.h"
#include "stages/wave_lines_stage.h"

class BackdropGroupStage : public Stage {
 public:
  BackdropGroupStage();
  ~BackdropGroupStage() override;

  int Init() override;
  int Free() override;
  void Update(float time, int32_t position) override;
  void Render() override;
  void RenderLooksOf(int order) override;
  void ReleaseGLObjects() override;

  float frame = -1.0f;  // the group's scaledTime of the last Update
  std::unique_ptr<TitlePictureStage> title;
  std::unique_ptr<DiscRingStage> discRing;
  std::unique_ptr<WaveLinesStage> waveLines;
  std::unique_ptr<BackdropStage> backdrop;
};
