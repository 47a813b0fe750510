// Engine: the one object the shell creates after the audio output has started.
// It owns the display, the music player, the clock and the root of the stage
// tree, and its Frame is a small state machine:
//   start  opens the display (a black picture shows), loads "filter.pfarc" and
//          every stage, starts the music and the clock (when the show starts
//          at a later order, the stages are first brought there without
//          drawing); a failure is a fatal report and the engine stays in start
//          while the process quits;
//   run    draws one picture per call at the clock's time and the music's
//          position; leaves for stop when the music has ended;
//   stop   frees the stages, stops the music, closes the display and posts
//          the quit message, exactly once (then finished: Frame does nothing).
// Esc sets stop from any state, so an Esc before the first frame stops cleanly.
#pragma once

#include <cstdint>
#include <memory>

#include "display/gl_display.h"
#include "engine/demo_stage.h"
#include "engine/timer.h"
#include "io/music_player.h"
#include "platform/messages.h"

// What the shell chose for the show.
struct EngineSettings {
  platform::Window* window = nullptr;
  int width = 640;
  int height = 480;
  int refresh = 0;
  bool fullscreen = true;
  int fromOrder = 0;  // the music order the show starts at (0: the beginning)
  PictureQuality quality;  // anti-aliasing and anisotropic filtering asked for
};

// The audio layer's position (order in the low, row in the high 16 bits) as the
// stages read it: order << 16 | row.
int32_t MusicPosition(uint32_t audioPosition);

class Engine : public platform::MessageHandler {
 public:
  enum State : int { kStart = 0, kRun = 1, kStop = 2, kFinished = 3 };

  // Builds the display storage, player, clock and stage tree; opens nothing.
  explicit Engine(const EngineSettings& settings);
  ~Engine() override;

  // Follows size changes and Esc; consumes nothing (always 0).
  int HandleMessage(platform::Window* window, uint32_t message, uint64_t wParam,
                    int64_t lParam) override;
  void Frame() override;

  int state = kStart;
  // Destroyed in reverse order: the stages, the clock, the player, the display.
  std::unique_ptr<GLDisplay> display;
  std::unique_ptr<MusicPlayer> music;
  std::unique_ptr<Timer> timer;
  std::unique_ptr<DemoStage> demo;
  int clientWidth = 0;  // the last size the window reported, in pixels
  int clientHeight = 0;

 private:
  void Start();
  void Run();
  void Stop();

  EngineSettings settings_;
};
