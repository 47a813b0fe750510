// DemoStage: the root of the stage tree and the show's timeline. It owns the ten
// top-level stages, gives each its start, duration and music trigger, sets the
// lighting and fog that all effects share, and draws the children in a fixed
// order of layers (the logo first, the overlay group last, on top).
#pragma once

#include <array>
#include <memory>

#include "base/stage.h"

class DemoStage : public Stage {
 public:
  // The children's slots, in the order in which they are built.
  enum Slot : int {
    kLogo,
    kBackdropGroup,
    kOverlayGroup,
    kRippleGrid,
    kFirstBlobSurface,
    kPolyhedron,
    kMeshScene,
    kPictureScene,
    kSecondBlobSurface,
    kSceneTree,
    kSlotCount
  };

  // Builds the ten children with their timing; nothing is loaded.
  DemoStage();
  // Destroys the children in the order scene tree, picture scene, polyhedron,
  // mesh scene, first and second blob surface, logo, ripple grid, overlay group,
  // backdrop group.
  ~DemoStage() override;

  // Sets the shared lighting and fog, then initialises the children; the first
  // failure is returned and the children after it are not initialised.
  int Init() override;
  int Free() override;
  // Passes the demo clock and the music position unchanged to every child.
  void Update(float time, int32_t position) override;
  // Sets the standard view and draws the children, back layer first.
  void Render() override;
  // In the standard view, the children's looks that first show in `order`,
  // back layer first (see Stage::RenderLooksOf).
  void RenderLooksOf(int order) override;
  void ReleaseGLObjects() override;

  float sceneTime = 0.0f;  // own scaledTime of the last Update; negative: draw nothing
  std::array<std::unique_ptr<Stage>, kSlotCount> children;  // owned, by slot
};
