// The review keys of the live show, and what they draw and write:
//   Space       pause / resume
//   Left        back to the start of the current order (twice quickly: the
//               previous order); Right: on to the next order
//   Page Up / Page Down  four orders back / on;  Home: the start of the show
//   .           while paused: one picture (1/60 s) on
//   L           loop the current order; again on another order: loop the range
//               between them; once more: stop looping
//   R           read the data (the tune, the pictures, the scenes) again from
//               disk and start the current order anew, as a seek does; when a
//               file cannot be read whole the show goes on with the data it had
//   F1          the overlay: position, clock, pictures a second with a graph of
//               the frame times, the running stages, the keys
//   F12         the picture (without the overlay) into vantaris-NNNN.png in the
//               working folder, never overwriting, written beside the show
//   Alt+Enter   fullscreen <-> window
// Each seek, pause, loop change and reload writes one line to standard error
// ("vantaris: paused at 12:32", "vantaris: at order 13", "vantaris: read the
// data again, at order 13") for scripts to follow.
// With VANTARIS_REPORT_OBJECTS=SECONDS in the environment, a line every SECONDS
// tells where the show stands and the OpenGL objects alive ("vantaris: alive at
// 12:32: 31 textures, 12 display lists, 0 buffers"), for a long run to show
// that nothing leaks.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "engine/engine.h"

// The keys of the live show with what they do, one line each, as -help and the
// overlay list them.
const std::vector<std::string>& ReviewKeyLines();

// "order:row" of a music position, as the review's lines print it.
std::string PositionText(int32_t position);
// mm:ss.cc of a clock reading in seconds.
std::string ClockText(float seconds);

// The name of the first free numbered screenshot in `folder`, counting from
// `*next` (which is moved past it): vantaris-0001.png, vantaris-0002.png, ...
std::filesystem::path NextScreenshotName(const std::filesystem::path& folder, int* next);

// Where the loop keys stand: L marks the order it is pressed on, a second L on
// another order loops the range between, the next L ends the loop.
class LoopKey {
 public:
  struct Loop {
    int first = -1;  // -1: no loop
    int last = -1;
  };
  // L pressed on `order`: the loop to play from now on.
  Loop Press(int order);
  // A seek to another place: a range loop ends, a one-order loop waits for its
  // other end. The loop to play from now on.
  Loop Seek();

 private:
  int anchor_ = -1;    // the order of the first L, -1 before
  bool ranged_ = false;
};

class Review : public ShowExtras {
 public:
  // Hooks itself into the engine's frames; `log` receives the lines.
  Review(Engine& engine, std::FILE* log);
  ~Review() override;
  Review(const Review&) = delete;
  Review& operator=(const Review&) = delete;

  // Acts on a key message of the window; true when it was a review key.
  bool HandleKey(uint32_t message, uint64_t key, int64_t lParam);

 private:
  void Seek(int order);
  void SeekBack();
  void TogglePause();
  void PressLoop();
  void Reload();
  void Log(const std::string& line);
  int CurrentOrder() const;
  void BeforeShow() override;
  // After the show's picture: the frame time, the screenshot asked for, the overlay.
  void AfterShow() override;
  void BeforeClose() override;
  void TakeScreenshot();
  void DrawOverlay();
  void ReportObjectsWhenDue(std::chrono::steady_clock::time_point now);

  Engine& engine_;
  std::FILE* log_;
  LoopKey loopKey_;
  bool overlay_ = false;
  bool screenshotAsked_ = false;
  int nextScreenshot_ = 1;
  std::vector<std::future<void>> writing_;  // screenshots being written
  std::chrono::steady_clock::time_point lastLeft_;
  int lastLeftOrder_ = -1;
  std::chrono::steady_clock::time_point lastFrame_;
  std::deque<float> frameTimes_;  // milliseconds, oldest first
  std::chrono::seconds objectReportEvery_{0};  // 0: no report
  std::chrono::steady_clock::time_point nextObjectReport_;
};
