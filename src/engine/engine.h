// Engine: the one object the shell creates after the audio output has started.
// It owns the display, the music player, the clock and the root of the stage
// tree, and its Frame is a small state machine:
//   start  opens the display (a black picture shows), loads "filter.pfarc" and
//          every stage, starts the music and the clock (when the show starts at
//          a later order, the stages are first brought there without drawing);
//          a failure is a fatal report and the engine stays in start while the
//          process quits;
//   run    draws one picture per call at the clock's time and the music's
//          position, and half-way through each order, once, what the next
//          order shows for the first time, unseen (see RenderLooksAhead);
//          leaves for stop when the music has ended;
//   stop   frees the stages, stops the music, closes the display and posts
//          the quit message, exactly once (then finished: Frame does nothing).
// Esc sets stop from any state, so an Esc before the first frame stops cleanly.
//
// While it runs the show can be reviewed: paused (the picture holds, the clock
// and the music stop), stepped a picture at a time while paused, brought to the
// start of any order (a fresh stage tree brought there unseen, exactly as a show
// started there has it, and the music going on from there), and looped over a
// range of orders (the music turns round without a gap, the stages are brought
// back to the loop's start at each turn), and its data read again from disk.
//
// Every one of these gives up the stage tree for a fresh one, whose pictures and
// scenes are read from disk again. The fresh tree is loaded whole before it
// replaces the old one, and it does not when a file could not be read whole
// (half-written while it was read, or broken): the show then goes on with the
// tree it had, where it was, and DataProblem says why.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/gl_display.h"
#include "engine/demo_stage.h"
#include "engine/timer.h"
#include "io/music_player.h"
#include "platform/messages.h"

// What a review of the live show adds around its pictures, never part of them.
class ShowExtras {
 public:
  virtual ~ShowExtras() = default;
  // Before the show draws a picture (over its last one, uncleared): what was
  // drawn over the last picture is taken away.
  virtual void BeforeShow() {}
  // After the show's picture is drawn, before it is shown: screenshots, overlays.
  virtual void AfterShow() {}
  // In the stop state before the display closes: what the extras drew with goes.
  virtual void BeforeClose() {}
};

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

  // Pauses or resumes the show (music, clock and stages) where it stands.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }
  // While paused: the next frame shows the show one picture (1/60 s) later.
  void StepFrame();
  // Brings the show to the start of music order `order` (kept inside the song)
  // and returns the position reached; a pause stays. Any loop ends.
  int32_t SeekToOrder(int order);
  // Reads the tune and every stage's files again from disk (archives too) and
  // brings the show to the start of the current order, as SeekToOrder does.
  // False when the data on disk could not be read whole: nothing changed.
  bool ReloadData();
  // Why the last seek, loop turn or reload kept the stage tree it had; empty
  // when it did not.
  const std::string& DataProblem() const { return dataProblem_; }
  // Loops the orders `first` to `last`; `first` below 0 ends the loop.
  void SetLoop(int first, int last);
  int LoopFirst() const { return loopFirst_; }
  int LoopLast() const { return loopLast_; }
  // Fullscreen <-> window, keeping the picture's shape.
  void ToggleFullscreen();
  // The music position the stages were last given (or a seek reached).
  int32_t Position() const { return lastPosition_; }
  // The demo clock the stages were last given.
  float ShowTime() const { return shownTime_; }

  // What a review adds around the pictures (not owned; null: nothing).
  ShowExtras* extras = nullptr;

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
  // Updates the stages to the clock and the music (or the held clock while paused).
  void Advance();
  // A driver prepares its programs for a combination of state the first time
  // it draws with it: with a software renderer that made the first picture of
  // a stage or a scene up to 50 ms late, and a flash on it late by as much.
  // So half-way through each order, once, the looks that first show in the
  // next one are drawn where no pixel shows, on the live tree, which is left
  // as it was: the driver's cost falls on a picture with no cue on it.
  void RenderLooksAhead();
  // Replaces the stage tree with a fresh one, initialised, unless that one's
  // Init failed or it missed a picture the old tree had read whole: then the
  // old tree stays and dataProblem_ says why. The Init's result, or E_FAIL for
  // a missed picture.
  int RenewStages();
  // Renews the stage tree and brings the fresh one unseen along a private copy
  // of `tune` to the first picture of `order`, as a show started there has it;
  // sets `*reached` to the music position there and returns the picture's
  // index, or -1 when the old tree stays.
  int64_t RenewStagesAt(int order, const MusicPlayer& tune, int32_t* reached);
  // SeekToOrder, and with `tune` that tune replacing the one playing.
  int32_t BringShowTo(int order, std::unique_ptr<MusicPlayer> tune);
  void RestartClockAt(float time);
  // The stages brought back to the loop's first order (or, when the fresh tree
  // cannot be made, the old one going on, with a line on standard error).
  void FollowLoopTurn(int32_t* position);
  // Notes the time from reading the music position to the shown picture.
  void NoteShowDelay();
  // The moment, seconds after the position is read, that the picture drawn
  // from it is seen: shown after the show delay and the frames the screen
  // takes it later, for about one frame's time, of which it is seen at the middle.
  double SeenAfter() const {
    return showDelays_.Median() + frameTimes_.Median() * (display->PresentFramesLater() + 0.5);
  }

  // The median of the last fifteen values noted, so that one stalled frame
  // does not move it.
  class RecentMedian {
   public:
    void Note(double value);
    double Median() const { return median_; }

   private:
    std::array<double, 15> values_{};
    size_t next_ = 0;
    double median_ = 0.0;
  };

  EngineSettings settings_;
  bool paused_ = false;
  bool updatePending_ = false;  // paused: the next frame updates the stages once
  float shownTime_ = 0.0f;
  int32_t lastPosition_ = 0;   // the music position of the last update
  // The seed of the random numbers the first stage tree took from the millisecond
  // clock; every tree made afresh is given it again, so a renewed tree (after a
  // seek, a loop's turn, a reload) draws the numbers the first one drew.
  uint32_t randomSeed_ = 0;
  // How long a picture takes from reading the music position to being shown
  // (update, drawing, glFinish, the swap), and the time between pictures: the
  // position is read for the moment its picture will be seen, not the moment
  // it is drawn.
  RecentMedian showDelays_;
  RecentMedian frameTimes_;
  bool showDelayPending_ = false;  // the last picture's delay, noted when it is seen
  std::chrono::steady_clock::time_point positionReadAt_;
  int loopFirst_ = -1;
  int loopLast_ = -1;
  // The pictures the stage tree could not read when it was made: a fresh tree
  // that misses only these is as good as the one it replaces.
  std::vector<std::string> unreadPictures_;
  std::string dataProblem_;
  int looksRenderedBefore_ = -1;  // the order whose new looks were drawn ahead last
};
