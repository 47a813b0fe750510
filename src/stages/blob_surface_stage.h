// BlobSurfaceStage: a square, lit, translucent sheet of 30 x 30 vertices that
// bulges where five invisible blobs wander beneath it. The sheet is drawn as an
// environment-mapped surface and again as a wire grid above it; it tilts over
// the stage's life and, from a music position on, recedes into the distance.
// Variant 1 is fogged and bluish.
#pragma once

#include <array>

#include "base/stage.h"
#include "platform/gl.h"

// One moving bump under the sheet.
struct Blob {
  float x = 0.0f;  // current centre in the sheet's plane
  float y = 0.0f;
  float ampX = 0.0f;  // amplitudes of the motion
  float ampY = 0.0f;
  float angle = 0.0f;     // motion angle in radians, grows by `speed` every move
  float speed = 0.0f;     // radians per move
  float radiusSq = 0.0f;  // square of the radius of influence
  float strength = 0.0f;  // height at the centre

  // Draws a start (position, angle, speed) from the program's random numbers,
  // after reseeding them with their own next value.
  void Setup(float newRadiusSq, float spanX, float spanY);
  void Amplitudes(float a, float b);
  // One step along the blob's path, whatever the time step.
  void Move();
  // Height the blob gives the sheet at (px, py).
  float Influence(float px, float py) const;
};

// A vertex of the sheet: x and y are fixed, z follows the blobs.
struct GridVertex {
  std::array<float, 3> position;
  std::array<float, 3> normal;
};

class BlobSurfaceStage : public Stage {
 public:
  static constexpr int kBlobCount = 5;
  static constexpr int kGridSize = 30;
  using Grid = std::array<std::array<GridVertex, kGridSize>, kGridSize>;  // [row][column]

  BlobSurfaceStage();

  int Init() override;
  void Update(float time, int32_t position) override;
  void Render() override;
  void RenderEveryLook() override;
  void ReleaseGLObjects() override;

  float frame = -1.0f;    // scaledTime of the last Update
  int variant = 0;        // 0, or 1 for the fogged, bluish second appearance
  float distance = 1.2f;  // z translation of the sheet
  GLuint texture = 0;     // the environment picture
  int loaded = 0;         // 1 while the texture exists
  std::array<Blob, kBlobCount> blobs{};
  Grid grid{};

 private:
  void ShapeSheet();
  void DrawSurface() const;
  void DrawWireGrid(const GLfloat* diffuse) const;
};

// Forgets the local time at which the sheets start to recede,
// as at program start.
void ResetBlobSurfaceStageMemory();
