// OverlayGroupStage: its children's timing, the orders in which it passes Init,
// Free, Update, Render and destruction on, Init stopping at the first failing
// child, the children seeing the demo clock, and the flash drawn on top.
#include "stages/overlay_group_stage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/error_report.h"
#include "support/stage_gl_test.h"

namespace {

using CallLog = std::vector<std::string>;

// A child that writes each call into a shared log instead of doing its work.
template <class Child>
class Recording : public Child {
 public:
  // The wrapper can stand in for any stage type: each overridden call only appends "name.Call" to
  // the shared log. The log is not owned here and must outlive the object, because the destructor
  // also writes to it.
  Recording(std::string name, CallLog* log) : name_(std::move(name)), log_(log) {}
  ~Recording() override { log_->push_back(name_ + ".destroy"); }

  int Init() override {
    log_->push_back(name_ + ".Init");
    return initResult;
  }
  int Free() override {
    log_->push_back(name_ + ".Free");
    return freeResult;
  }
  void Update(float time, int32_t position) override {
    log_->push_back(name_ + ".Update");
    seenTime = time;
    seenPosition = position;
  }
  void Render() override { log_->push_back(name_ + ".Render"); }

  // initResult and freeResult let a test make one child fail. seenTime and seenPosition start at
  // −100 and −1, so a child that was never updated stands out.
  int initResult = 0;
  int freeResult = 0;
  float seenTime = -100.0f;
  int32_t seenPosition = -1;

 private:
  std::string name_;
  CallLog* log_;
};

class OverlayGroupOrderTest : public ::testing::Test {
 protected:
  // Raw pointers are taken before ownership moves into the group, so tests can still set results
  // and read seen values afterwards.
  OverlayGroupOrderTest() {
    auto flashChild = std::make_unique<Recording<FlashStage>>("flash", &log);
    auto picturesChild = std::make_unique<Recording<PictureShowStage>>("pictures", &log);
    auto textChild = std::make_unique<Recording<TextScrollStage>>("text", &log);
    auto creditsChild = std::make_unique<Recording<CreditsStage>>("credits", &log);
    flash = flashChild.get();
    pictures = picturesChild.get();
    text = textChild.get();
    credits = creditsChild.get();
    group = std::make_unique<OverlayGroupStage>(std::move(flashChild), std::move(picturesChild),
                                                std::move(textChild), std::move(creditsChild));
    group->SetTiming(0.0f, 300.0f, 30.0f);
  }

  // log is declared before group, so it is destroyed after the group. It therefore still exists
  // while the children's destructors write to it.
  CallLog log;
  Recording<FlashStage>* flash;
  Recording<PictureShowStage>* pictures;
  Recording<TextScrollStage>* text;
  Recording<CreditsStage>* credits;
  std::unique_ptr<OverlayGroupStage> group;
};

TEST_F(OverlayGroupOrderTest, PassesEachOperationOnInItsOrder) {
  EXPECT_EQ(group->Init(), 0);
  group->Update(1.0f, MusicPos(3, 0));
  group->Render();
  EXPECT_EQ(group->Free(), 0);
  group.reset();
  // Init, Update and Free run pictures, flash, text, credits. Render runs text, credits, pictures,
  // flash, so the flash is drawn last. Destruction runs credits, text, pictures, flash.
  const CallLog expected = {
      "pictures.Init",    "flash.Init",    "text.Init",     "credits.Init",
      "pictures.Update",  "flash.Update",  "text.Update",   "credits.Update",
      "text.Render",      "credits.Render", "pictures.Render", "flash.Render",
      "pictures.Free",    "flash.Free",    "text.Free",     "credits.Free",
      "credits.destroy",  "text.destroy",  "pictures.destroy", "flash.destroy",
  };
  EXPECT_EQ(log, expected);
}

TEST_F(OverlayGroupOrderTest, InitStopsAtTheFirstFailingChildWithItsCode) {
  // Flash fails first, so its code is returned. Text's different code is never reached, and
  // neither text nor credits gets Init.
  flash->initResult = E_FAIL_CODE;
  text->initResult = E_OUTOFMEMORY_CODE;
  EXPECT_EQ(group->Init(), E_FAIL_CODE);
  EXPECT_EQ(log, (CallLog{"pictures.Init", "flash.Init"}));
}

TEST_F(OverlayGroupOrderTest, FreeStopsAtTheFirstFailingChildWithItsCode) {
  // Free stops at text and returns text's code, so credits.Free never runs.
  text->freeResult = E_UNEXPECTED_CODE;
  EXPECT_EQ(group->Free(), E_UNEXPECTED_CODE);
  EXPECT_EQ(log, (CallLog{"pictures.Free", "flash.Free", "text.Free"}));
}

TEST_F(OverlayGroupOrderTest, ChildrenSeeTheDemoClockNotTheGroupsLocalTime) {
  // Starting the group at 2 makes its local time 3 at demo time 5. Every child still receives 5
  // and the unchanged music position.
  group->SetTiming(2.0f, 300.0f, 30.0f);
  group->Update(5.0f, MusicPos(7, 3));
  EXPECT_EQ(group->localTime, 3.0f);
  for (float seen : {flash->seenTime, pictures->seenTime, text->seenTime, credits->seenTime}) {
    EXPECT_EQ(seen, 5.0f);
  }
  EXPECT_EQ(credits->seenPosition, MusicPos(7, 3));
}

TEST_F(OverlayGroupOrderTest, OutsideItsIntervalTheChildrenAreNeitherUpdatedNorDrawn) {
  // At time 300.5 the group is past its end (start 0 plus duration 300), so its frame becomes −2.
  // Neither Update nor Render reaches any child, and the log stays empty.
  group->Update(300.5f, MusicPos(50, 0));
  EXPECT_EQ(group->frame, -2.0f);
  group->Render();
  EXPECT_TRUE(log.empty());
}

struct ChildTiming {
  const char* name;
  float start;
  float duration;
  int32_t trigger;
};

TEST(OverlayGroupTiming, GivesEachChildItsStartDurationRateAndTrigger) {
  OverlayGroupStage group;
  // A default-constructed group builds its four children with these start, duration and trigger
  // values, all at rate 30.
  const std::vector<std::pair<const Stage*, ChildTiming>> children = {
      {group.flash.get(), {"flash", 0.0f, kForever, -1}},
      {group.pictures.get(), {"pictures", 1.0f, kForever, MusicPos(37, 0)}},
      {group.textScroll.get(), {"text", 0.0f, 50.0f, MusicPos(26, 0)}},
      {group.credits.get(), {"credits", 0.0f, kForever, MusicPos(5, 32)}},
  };
  for (const auto& [child, timing] : children) {
    SCOPED_TRACE(timing.name);
    EXPECT_EQ(child->startTime, timing.start);
    EXPECT_EQ(child->duration, timing.duration);
    EXPECT_EQ(child->rate, 30.0f);
    EXPECT_EQ(child->triggerPos, timing.trigger);
  }
}

class OverlayGroupPictureTest : public StageGLTest {
 protected:
  void SetUp() override {
    StageGLTest::SetUp();
    // The three Reset helpers run before Init so each test starts those stages from the same
    // state. TearDown frees what Init took.
    ResetFlashStageMemory();
    ResetTextScrollStageMemory();
    ResetCreditsStageMemory();
    group.SetTiming(0.0f, 300.0f, 30.0f);
    ASSERT_EQ(group.Init(), 0);
  }
  void TearDown() override {
    group.Free();
    StageGLTest::TearDown();
  }

  OverlayGroupStage group;
};

TEST_F(OverlayGroupPictureTest, BeforeOrder5Row32OnlyTheFlashRunsAndDrawsNothing) {
  group.Update(0.0f, 0);
  group.Update(4.0f, MusicPos(5, 31));
  EXPECT_GE(group.flash->frame, 0.0f);
  // Only the flash has started. The other three still report frame −1 because their trigger has
  // not been reached, and Render leaves the cleared colour.
  EXPECT_EQ(group.pictures->frame, -1.0f);
  EXPECT_EQ(group.textScroll->frame, -1.0f);
  EXPECT_EQ(group.credits->frame, -1.0f);

  ClearTo(20, 40, 60);
  group.Render();
  ExpectPixel(kWidth / 2, kHeight / 2, {20, 40, 60});
  ExpectBaselineState();
}

TEST_F(OverlayGroupPictureTest, TheFlashLiesOnTopOfThePicture) {
  group.Update(1.0f, MusicPos(1, 0));
  group.pictures->textures[2] = SolidTexture(255, 0, 0);
  group.pictures->frame = 0.0f;
  group.pictures->hidden = 0;
  group.flash->frame = 0.0f;
  group.flash->level = 0.5f;

  ClearTo(0, 0, 0);
  group.Render();
  // The picture is red and the flash level is 0.5, so the centre reads (255, 128, 128): red with
  // white blended over it at half strength. That only holds if the flash is drawn after the
  // picture.
  ExpectPixel(kWidth / 2, kHeight / 2, {255, 128, 128});
  ExpectBaselineState();
}

}  // namespace
