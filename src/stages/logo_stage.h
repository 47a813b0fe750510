// LogoStage: the opening of the show. A logo picture covers nearly the whole
// screen; ten textured circles grow over it from random points and respawn
// elsewhere when they are large; the whole fades in from black over the first
// tenth of the stage and out to black over the last tenth.
#pragma once

#include <array>

#include "base/stage.h"
#include "platform/gl.h"

// One growing circle.
struct CircleParticle {
  float x = 0.0f;         // centre, in [-0.5, 0.499]
  float y = 0.0f;
  float size = 0.0f;      // scale of the circle quad, from 0 to just over 5
  float prevTime = 0.0f;  // demo time of the last update; 0 until the first

  // Reseeds the program's random numbers with their own next value, then draws
  // a size and a position.
  void Setup();
  // Grows by 2 per second of demo time `now`; respawns elsewhere once past 5.
  void Update(float now);
};

class LogoStage : public Stage {
 public:
  static constexpr int kParticleCount = 10;

  int Init() override;
  void Update(float time, int32_t position) override;
  void Render() override;
  void ReleaseGLObjects() override;

  float frame = -1.0f;       // scaledTime of the last Update
  int loaded = 0;            // 1 while the textures are alive
  GLuint logoTexture = 0;
  GLuint circleTexture = 0;  // colour with a separate alpha picture
  float fade = 0.0f;         // screen brightness factor, 0 to 1
  std::array<CircleParticle, kParticleCount> particles{};
};
