// CreditsStage: the credits as a sequence of pictures timed by the music. Each
// credits picture is cut into horizontal bands placed at fixed anchor points,
// faded in and out by fade envelopes, some drifting slowly sideways; some phases
// add a frame picture, a backdrop and two scrolling decorative strips. Its Init
// also seeds the program's random generator from the millisecond clock, before
// the stages that draw random values initialise.
#pragma once

#include <array>
#include <memory>

#include "base/stage.h"
#include "gfx/view.h"
#include "platform/gl.h"
#include "scene3ds/math3d.h"

class CreditsStage : public Stage {
 public:
  static constexpr int kAnchorCount = 18;
  static constexpr int kTextureCount = 8;
  static constexpr int kEnvelopeCount = 3;

  // Slots of `textures`.
  enum TextureSlot : int {
    kFramePicture = 0,
    kStripPicture = 1,
    kBackdropPicture = 2,
    kCreditsPicture4 = 3,
    kCreditsPicture3 = 4,
    kCreditsPicture2 = 5,
    kCreditsPicture1 = 6,
    kCreditsPicture0 = 7,
  };

  CreditsStage();

  int Init() override;
  int Free() override;
  void Update(float time, int32_t position) override;
  void Render() override;
  void RenderEveryLook() override;
  void ReleaseGLObjects() override;

  std::array<Vec3, kAnchorCount> positions{};  // anchors of split pictures (0-11) and bands (12-17)
  int phase = 0;                                // music-driven phase, 0 to 10
  float frame = -1.0f;                          // scaledTime of the last Update
  std::array<GLuint, kTextureCount> textures{};  // in TextureSlot order
  int loaded = 0;                               // 1 while the textures are alive
  // [0] whole pictures, [1] and [2] the two bands of a pair; made by Init, released by Free.
  std::array<std::unique_ptr<FadeEnvelope>, kEnvelopeCount> envelopes;
  float scroll = 0.0f;  // texture offset of the strips, in [0, 1]
  float drift = 0.0f;   // sideways drift of moving bands

 private:
  void StepPhase();
  void DrawPhase() const;
  void DrawBand(GLuint texture, float top, float bottom, int anchor, float xOffset, float width,
                float alpha) const;
  void DrawSplitPicture(GLuint texture, float cut1, float cut2, int anchorSet, float alpha,
                        bool flip) const;
  void DrawFrame() const;
  void DrawStrips() const;
  void DrawBackdrop() const;
};

// Forgets the local times that the scroll and the drift remember
// between updates, as at program start.
void ResetCreditsStageMemory();

// The seed the last Init gave the random generator.
uint32_t CreditsSeed();
// The next Init (that one only) seeds the generator with `seed` instead of the
// millisecond clock: a stage tree made afresh during the run is given the seed
// its first tree took, so that it draws the same numbers.
void SeedNextCreditsInit(uint32_t seed);
