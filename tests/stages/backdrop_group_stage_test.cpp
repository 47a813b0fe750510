/*
 * Tests a stage that owns four layer stages and passes Init, Update, Render and Free on to them.
 * Recording subclasses each layer type and appends its calls to the shared gCalls list, so a test
 * can compare the exact sequence. RecordingGroup swaps these into a group and clears the list. The
 * tests pin each layer's own timing, a fixed layer order per operation, early return on a failing
 * Init, the group's time window, and back-to-front drawing of a real group in GL.
 */
#include "stages/backdrop_group_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/stage_gl_test.h"

namespace {

// Shared by every Recording and every test. Destructors append too, so a test that resets the
// group also sees the teardown order.
std::vector<std::string> gCalls;

// A layer that only records which of its operations ran, in what order.
template <typename Layer>
class Recording : public Layer {
 public:
  // initResult is what Init returns, which lets a test make one layer fail.
  explicit Recording(std::string name, int initResult = 0)
      : name_(std::move(name)), initResult_(initResult) {}
  ~Recording() override { gCalls.push_back("~" + name_); }
  int Init() override {
    gCalls.push_back("Init " + name_);
    return initResult_;
  }
  int Free() override {
    gCalls.push_back("Free " + name_);
    return 0;
  }
  void Update(float, int32_t) override { gCalls.push_back("Update " + name_); }
  void Render() override { gCalls.push_back("Render " + name_); }

 private:
  std::string name_;
  int initResult_;
};

// A group whose four layers record their calls; `failing` names a layer whose
// Init returns -7.
std::unique_ptr<BackdropGroupStage> RecordingGroup(const std::string& failing = "") {
  auto group = std::make_unique<BackdropGroupStage>();
  // Only the layer named by failing gets -7; an empty name matches none.
  auto result = [&](const char* name) { return failing == name ? -7 : 0; };
  group->title = std::make_unique<Recording<TitlePictureStage>>("title", result("title"));
  group->discRing = std::make_unique<Recording<DiscRingStage>>("discRing", result("discRing"));
  group->waveLines =
      std::make_unique<Recording<WaveLinesStage>>("waveLines", result("waveLines"));
  group->backdrop = std::make_unique<Recording<BackdropStage>>("backdrop", result("backdrop"));
  // Cleared last, so each test starts from an empty record whatever an earlier test left behind.
  gCalls.clear();
  return group;
}

using Calls = std::vector<std::string>;

// A default group sets each layer's timing. All start at 0 with rate 30; three run forever and
// wait for their own music positions, while the title lasts 17.58 and waits for order 50.
TEST(BackdropGroupStage, LayersWaitForTheirOwnMusicPositions) {
  BackdropGroupStage group;
  const struct {
    const Stage* layer;
    float duration;
    int32_t trigger;
  } layers[] = {
      {group.discRing.get(), kForever, MusicPos(15, 48)},
      {group.backdrop.get(), kForever, MusicPos(5, 48)},
      {group.waveLines.get(), kForever, MusicPos(9, 48)},
      {group.title.get(), 17.58f, MusicPos(50, 0)},
  };
  for (const auto& layer : layers) {
    EXPECT_EQ(layer.layer->startTime, 0.0f);
    EXPECT_EQ(layer.layer->duration, layer.duration);
    EXPECT_EQ(layer.layer->rate, 30.0f);
    EXPECT_EQ(layer.layer->triggerPos, layer.trigger);
  }
}

// Each operation has its own layer order; Render, for example, starts at the backdrop and ends at
// the disc ring. Reordering any call inside the group changes this list.
TEST(BackdropGroupStage, CallsItsLayersInFixedOrders) {
  auto group = RecordingGroup();
  EXPECT_EQ(group->Init(), 0);
  group->Update(0.0f, 0);
  group->Render();
  EXPECT_EQ(group->Free(), 0);
  group.reset();
  EXPECT_EQ(gCalls, (Calls{"Init waveLines", "Init title", "Init discRing", "Init backdrop",
                           "Update waveLines", "Update discRing", "Update title",
                           "Update backdrop", "Render backdrop", "Render title",
                           "Render waveLines", "Render discRing", "Free title", "Free discRing",
                           "Free waveLines", "Free backdrop", "~waveLines", "~title",
                           "~discRing", "~backdrop"}));
}

// Init stops at the first non-zero result and returns it, so the disc ring and backdrop are never
// initialised after the title fails.
TEST(BackdropGroupStage, AFailingInitStopsTheRestAndIsReturned) {
  auto group = RecordingGroup("title");
  EXPECT_EQ(group->Init(), -7);
  EXPECT_EQ(gCalls, (Calls{"Init waveLines", "Init title"}));
}

// SetTiming gives the group a window from 1 to 301. Updates at 0.5 and 301.5 fall outside it, and
// neither Update nor Render reaches any layer.
TEST(BackdropGroupStage, LayersSeeNothingOutsideTheGroupsInterval) {
  auto group = RecordingGroup();
  group->SetTiming(1.0f, 300.0f, 30.0f);
  group->Update(0.5f, 0);
  group->Render();
  group->Update(301.5f, 0);
  group->Render();
  EXPECT_TRUE(gCalls.empty());
}

class BackdropGroupPictureTest : public StageGLTest {};

// Backdrop, then the title's darkening over it, then the discs over both.
TEST_F(BackdropGroupPictureTest, LayersAreDrawnBackToFront) {
  // Frames, phase, fade and hidden are set by hand, so the group draws without running Update.
  BackdropGroupStage group;
  group.frame = 0.0f;
  group.backdrop->textures = {SolidTexture(255, 0, 0), 0, 0};
  group.backdrop->phase = 1;
  group.backdrop->frame = 0.0f;
  group.title->texture = SolidTexture(255, 255, 255);
  group.title->fade = 0.5f;
  group.title->frame = 0.0f;
  group.discRing->texture = SolidTexture(255, 255, 255, 255);
  group.discRing->hidden = 0;
  group.discRing->frame = 0.0f;
  ClearTo(0, 0, 0);
  // In the centre, the title's white darkened to 128 takes 0.3 white from the discs on top: 128 ×
  // 0.7 + 255 × 0.3 ≈ 166.
  group.Render();
  ExpectPixel(kWidth - 1, kHeight - 1, {128, 0, 0});  // backdrop, darkened
  ExpectPixel(kWidth / 2, kHeight / 2, {166, 166, 166});  // 0.3 white over the darkened title
  // After drawing all layers, the group must leave GL state as the fixture expects.
  ExpectBaselineState();
}

}  // namespace
