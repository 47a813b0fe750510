// The review keys: the seeks, the pause and the loop they ask of the engine with
// their lines on standard error, the overlay's panel, and the screenshots.
#include "app/review.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "capture/capture_files.h"
#include "display/gl_objects.h"
#include "platform/capture_surface.h"
#include "platform/overlay.h"
#include "stages/backdrop_group_stage.h"
#include "stages/overlay_group_stage.h"

namespace {

using Clock = std::chrono::steady_clock;

// How far PgUp and PgDn move, in music orders.
constexpr int kPageOrders = 4;
// A second Left within this time goes to the order before.
constexpr auto kDoublePress = std::chrono::milliseconds(500);
constexpr size_t kGraphFrames = 300;  // five seconds at 60 pictures a second
// Full scale of the frame-time graph, in milliseconds, matching the 0 to 50 ms named in
// graphLabel.
constexpr float kGraphMaxMs = 50.0f;

struct NamedStage {
  const char* name;
  const Stage* stage;
};

// The stages of the tree by name, composites followed by their layers.
std::vector<NamedStage> StagesOf(const DemoStage& demo) {
  const auto& slots = demo.children;
  // The static_casts rely on the backdrop and overlay group slots holding exactly these types; no
  // check is made.
  const auto& backdrop = static_cast<const BackdropGroupStage&>(*slots[DemoStage::kBackdropGroup]);
  const auto& overlay = static_cast<const OverlayGroupStage&>(*slots[DemoStage::kOverlayGroup]);
  // The order is the order of the overlay's rows. Indented names are the layers of the composite
  // listed just above them.
  return {{"LogoStage", slots[DemoStage::kLogo].get()},
          {"BackdropGroupStage", &backdrop},
          {"  BackdropStage", backdrop.backdrop.get()},
          {"  TitlePictureStage", backdrop.title.get()},
          {"  WaveLinesStage", backdrop.waveLines.get()},
          {"  DiscRingStage", backdrop.discRing.get()},
          {"OverlayGroupStage", &overlay},
          {"  FlashStage", overlay.flash.get()},
          {"  PictureShowStage", overlay.pictures.get()},
          {"  TextScrollStage", overlay.textScroll.get()},
          {"  CreditsStage", overlay.credits.get()},
          {"RippleGridStage", slots[DemoStage::kRippleGrid].get()},
          {"BlobSurfaceStage 1", slots[DemoStage::kFirstBlobSurface].get()},
          {"PolyhedronStage", slots[DemoStage::kPolyhedron].get()},
          {"MeshSceneStage", slots[DemoStage::kMeshScene].get()},
          {"PictureSceneStage", slots[DemoStage::kPictureScene].get()},
          {"BlobSurfaceStage 2", slots[DemoStage::kSecondBlobSurface].get()},
          {"SceneTreeStage", slots[DemoStage::kSceneTree].get()}};
}

std::string Format(const char* format, auto... values) {
  // Output longer than 159 characters is cut short by snprintf; the result always ends at the
  // buffer's terminator.
  char line[160];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

}  // namespace

const std::vector<std::string>& ReviewKeyLines() {
  // Built once, on the first call, and shared by -help and the overlay.
  static const std::vector<std::string> kLines = {
      "Esc              end the show",
      "Space            pause / resume",
      "Left / Right     start of this order (twice quickly: the one before) / next order",
      "PgUp / PgDn      four orders back / on",
      "Home             the start of the show",
      ".                while paused: one picture (1/60 s) on",
      "L                loop this order; again on another order: loop the range; again: stop",
      "R                read the data again from disk and start this order anew",
      "F1               this overlay on / off",
      "F12              the picture into vantaris-NNNN.png in the working folder",
      "Alt+Enter        fullscreen / window",
  };
  return kLines;
}

// The order sits in the high 16 bits and the row in the low 16: 0x000D0020 prints "13:32".
std::string PositionText(int32_t position) { return Format("%d:%02d", position >> 16, position & 0xFFFF); }

std::string ClockText(float seconds) {
  // Negative readings count as 0, and the rest is truncated to hundredths. 83.456 s gives 8345
  // hundredths, which prints "01:23.45". Minutes do not wrap at 60.
  const int hundredths = static_cast<int>(std::max(seconds, 0.0f) * 100.0f);
  return Format("%02d:%02d.%02d", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
}

std::filesystem::path NextScreenshotName(const std::filesystem::path& folder, int* next) {
  for (;; ++*next) {
    const std::filesystem::path path = folder / Format("vantaris-%04d.png", *next);
    std::error_code error;
    // A name whose existence check fails with an error is treated as taken, and the next number is
    // tried. With 0001 and 0002 present and *next at 1, this returns vantaris-0003.png and leaves
    // *next at 4.
    if (!std::filesystem::exists(path, error) && !error) {
      ++*next;
      return path;
    }
  }
}

LoopKey::Loop LoopKey::Press(int order) {
  // A first L marks the order and loops it alone. For example, L on 5 gives {5,5}, then L on 9
  // gives {5,9}, and a further L gives no loop. A second L on the same order 5 also ends the loop.
  if (anchor_ < 0) {
    anchor_ = order;
    return {order, order};
  }
  if (!ranged_ && order != anchor_) {
    ranged_ = true;
    return {std::min(anchor_, order), std::max(anchor_, order)};
  }
  anchor_ = -1;
  ranged_ = false;
  return {};
}

LoopKey::Loop LoopKey::Seek() {
  // Only a range is forgotten. A one-order mark keeps its anchor, so an L after the seek on
  // another order still forms a range. Review ignores the returned loop.
  if (ranged_) {
    anchor_ = -1;
    ranged_ = false;
  }
  return {};
}

Review::Review(Engine& engine, std::FILE* log) : engine_(engine), log_(log) {
  engine_.extras = this;
  if (const char* every = std::getenv("VANTARIS_REPORT_OBJECTS")) {
    // A value that is not a number reads as 0, and a negative one is clamped to 0; either way
    // there are no reports.
    objectReportEvery_ = std::chrono::seconds(std::max(std::atoi(every), 0));
  }
}

Review::~Review() {
  engine_.extras = nullptr;
  // The writing tasks hold this and call Log, so each one must finish before the object goes.
  for (std::future<void>& writing : writing_) writing.wait();
}

bool Review::HandleKey(uint32_t message, uint64_t key, int64_t lParam) {
  // Outside the running state no key is claimed, so the window procedure passes it on.
  if (engine_.state != Engine::kRun) return false;
  if (message == platform::kMsgSysKeyDown) {
    // Of the system keys only Alt+Enter is claimed, and a held-down repeat of it is ignored.
    if (key != platform::kKeyReturn || (lParam & platform::kKeyRepeatBit) != 0) return false;
    engine_.ToggleFullscreen();
    return true;
  }
  if (message != platform::kMsgKeyDown) return false;
  // Only the step goes on while its key is held.
  if ((lParam & platform::kKeyRepeatBit) != 0 && key != platform::kKeyPeriod) return false;
  switch (key) {
    case platform::kKeySpace: TogglePause(); return true;
    case platform::kKeyLeft: SeekBack(); return true;
    case platform::kKeyRight: Seek(CurrentOrder() + 1); return true;
    // Seek clamps below at order 0, so PgUp near the start lands on 0. Orders past the end are
    // left to the engine.
    case platform::kKeyPageUp: Seek(CurrentOrder() - kPageOrders); return true;
    case platform::kKeyPageDown: Seek(CurrentOrder() + kPageOrders); return true;
    case platform::kKeyHome: Seek(0); return true;
    case platform::kKeyPeriod: engine_.StepFrame(); return true;
    case platform::kKeyL: PressLoop(); return true;
    case platform::kKeyR: Reload(); return true;
    case platform::kKeyF1: overlay_ = !overlay_; return true;
    case platform::kKeyF12: screenshotAsked_ = true; return true;
    default: return false;
  }
}

int Review::CurrentOrder() const { return engine_.Position() >> 16; }

void Review::Seek(int order) {
  // Read before the seek so that the log line can say the loop was on.
  const bool looped = engine_.LoopFirst() >= 0;
  const int32_t reached = engine_.SeekToOrder(std::max(order, 0));
  // When the engine reports a data problem the position stays, and the loop key's state is left
  // alone.
  if (!engine_.DataProblem().empty()) {
    Log("stays at " + PositionText(engine_.Position()) + ": " + engine_.DataProblem());
    return;
  }
  loopKey_.Seek();
  Log(Format("at order %d", reached >> 16) + (looped ? " (loop off)" : ""));
}

void Review::Reload() {
  const bool looped = engine_.LoopFirst() >= 0;
  if (!engine_.ReloadData()) {
    Log("kept the data it had, at " + PositionText(engine_.Position()) + ": " + engine_.DataProblem());
    return;
  }
  loopKey_.Seek();
  Log(Format("read the data again, at order %d", engine_.Position() >> 16) + (looped ? " (loop off)" : ""));
}

void Review::SeekBack() {
  const Clock::time_point now = Clock::now();
  // Within 500 ms of the last Left, the seek goes one order before the order that Left went to.
  // From order 7, three quick presses go to 7, then 6, then 5.
  const bool twice = lastLeftOrder_ >= 0 && now - lastLeft_ < kDoublePress;
  const int order = twice ? lastLeftOrder_ - 1 : CurrentOrder();
  Seek(order);
  lastLeft_ = now;
  // The time and order are stored even when the seek failed. The clamp keeps repeated presses at
  // the start on 0.
  lastLeftOrder_ = std::max(order, 0);
}

void Review::TogglePause() {
  engine_.SetPaused(!engine_.Paused());
  // Paused() is read again after setting it, so the line shows the state the engine took.
  Log((engine_.Paused() ? "paused at " : "playing at ") + PositionText(engine_.Position()));
}

void Review::PressLoop() {
  const LoopKey::Loop loop = loopKey_.Press(CurrentOrder());
  // A cleared Loop passes -1, -1, which this code treats as no loop.
  engine_.SetLoop(loop.first, loop.last);
  if (loop.first < 0) {
    Log("loop off");
  } else if (loop.first == loop.last) {
    Log(Format("looping order %d", loop.first));
  } else {
    Log(Format("looping orders %d to %d", loop.first, loop.last));
  }
}

void Review::Log(const std::string& line) {
  std::fprintf(log_, "vantaris: %s\n", line.c_str());
  // Flushed at once, so a script reading the stream sees each line as soon as it is written.
  std::fflush(log_);
}

void Review::BeforeShow() { platform::TakeAwayOverlay(); }

void Review::BeforeClose() { platform::ReleaseOverlay(); }

void Review::AfterShow() {
  const Clock::time_point now = Clock::now();
  // A default time point means there was no earlier picture, so the first frame adds no time.
  if (lastFrame_ != Clock::time_point{}) {
    frameTimes_.push_back(std::chrono::duration<float, std::milli>(now - lastFrame_).count());
    if (frameTimes_.size() > kGraphFrames) frameTimes_.pop_front();
  }
  lastFrame_ = now;
  ReportObjectsWhenDue(now);
  if (screenshotAsked_) TakeScreenshot();
  if (overlay_) DrawOverlay();
}

void Review::ReportObjectsWhenDue(Clock::time_point now) {
  // An interval of 0 turns reports off. nextObjectReport_ starts at the clock's epoch, so the
  // first frame after start-up reports at once.
  if (objectReportEvery_.count() == 0 || now < nextObjectReport_) return;
  nextObjectReport_ = now + objectReportEvery_;
  const GLObjectCounts alive = CountLiveGLObjects();
  Log(Format("alive at %s: %d textures, %d display lists, %d buffers", PositionText(engine_.Position()).c_str(),
             alive.textures, alive.displayLists, alive.buffers));
}

void Review::TakeScreenshot() {
  // Cleared first, so one F12 gives one screenshot.
  screenshotAsked_ = false;
  // An anti-aliased picture is read from the window's buffer, resolved.
  engine_.display->multisample.Resolve();
  int width = 0;
  int height = 0;
  platform::DrawableSize(engine_.display->window, &width, &height);
  // Four bytes a pixel, computed in size_t so that large windows do not overflow int.
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  platform::ReadPicture(width, height, rgba.data());
  const std::filesystem::path path = NextScreenshotName(".", &nextScreenshot_);
  // Screenshots already written let go of their pictures (a future keeps its
  // task, pixels and all, for as long as it is kept).
  std::erase_if(writing_, [](const std::future<void>& writing) {
    return writing.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  // Encoding takes longer than a picture: it runs beside the show.
  writing_.push_back(std::async(std::launch::async, [this, path, width, height, pixels = std::move(rgba)] {
    std::string error;
    if (WritePngFile(path, pixels.data(), width, height, &error)) {
      Log("wrote " + path.filename().string());
    } else {
      Log("cannot write the screenshot: " + error);
    }
  }));
}

void Review::DrawOverlay() {
  platform::OverlayPanel panel;
  // Adds the newest frame times until they reach 1000 ms. At steady 16.67 ms frames it stops after
  // 60, giving a mean of 16.67 ms and 60 pictures a second.
  const float meanMs = [this] {  // over the last second
    float sum = 0.0f;
    int count = 0;
    for (auto it = frameTimes_.rbegin(); it != frameTimes_.rend() && sum < 1000.0f; ++it, ++count) sum += *it;
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
  }();
  panel.above.push_back(Format("order %s   time %s   %.1f pictures a second",
                               PositionText(engine_.Position()).c_str(), ClockText(engine_.ShowTime()).c_str(),
                               meanMs > 0.0f ? 1000.0f / meanMs : 0.0f));
  if (engine_.Paused()) panel.above.push_back("paused");
  if (engine_.LoopFirst() >= 0) panel.above.push_back(Format("looping orders %d to %d", engine_.LoopFirst(), engine_.LoopLast()));
  panel.graphLabel = "frame time, last 5 s (0 to 50 ms)";
  panel.graph.assign(frameTimes_.begin(), frameTimes_.end());
  panel.graphMax = kGraphMaxMs;
  for (const NamedStage& named : StagesOf(*engine_.demo)) {
    // A negative local time marks a stage that is not playing, so it gets no row.
    if (named.stage->localTime >= 0.0f) panel.below.push_back(Format("%-22s %8.2f s", named.name, named.stage->localTime));
  }
  panel.below.push_back("");
  for (const std::string& line : ReviewKeyLines()) panel.below.push_back(line);
  // An anti-aliased show draws into its own target: the panel goes on the
  // window's buffer only. Otherwise the show's next picture is drawn over it.
  const bool onShowCanvas = !engine_.display->multisample.active();
  if (!onShowCanvas) engine_.display->multisample.ResolveAndDrawOnWindow();
  platform::DrawOverlay(engine_.display->window, panel, onShowCanvas);
}
