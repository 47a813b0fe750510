// RippleGridStage: a lit wire grid of 30 x 30 points whose height is a radial
// cosine wave around its centre. Three music cues each kick the wave's amplitude
// up by 0.5; between kicks it dies out at one unit per second. The grid turns
// slowly about a slanted axis while the stage runs, and the stage ends itself at
// order 26.
#pragma once

#include <array>

#include "base/stage.h"

class RippleGridStage : public Stage {
 public:
  static constexpr int kGridSize = 30;

  // One grid point: position, then the normal used for lighting.
  struct GridPoint {
    float x, y, z;
    float nx, ny, nz;
  };
  using GridRow = std::array<GridPoint, kGridSize>;

  RippleGridStage();

  int Init() override;
  void Update(float time, int32_t position) override;
  void Render() override;
  void RenderEveryLook() override;

  int phase = 0;            // music-driven phase, 0 to 3
  float frame = -1.0f;      // scaledTime of the last Update
  float amplitude = 0.0f;   // wave amplitude
  std::array<GridRow, kGridSize> grid{};  // grid[i][k]: row i, point k

 private:
  void ComputeSurface();
  void StepPhase();
};

// Forgets the local time that the grid's decay remembers between
// updates, as at program start.
void ResetRippleGridStageMemory();
