/*
 * Stage::Update(time, position) turns the clock into localTime: -1 before the stage starts, then
 * seconds since the start, then -2 once the duration is past. scaledTime is localTime times rate.
 * A stage starts either at a set time or when the music reaches triggerPos, which fires once and
 * is then set back to -1. posChanged compares the position with the one from two updates earlier.
 * RenderLooksOf draws the looks only while a trigger is waiting for that order. vnt::rand is a
 * seeded generator whose sequence is fixed.
 */
#include "base/stage.h"

#include <gtest/gtest.h>

#include "base/random.h"

TEST(StageTiming, PosChangedComparesWithTwoUpdatesBack) {
  Stage stage;
  const int32_t a = MusicPos(1, 2), b = MusicPos(3, 4);
  const int32_t positions[] = {a, a, b, b, b};
  // Two back from updates 0 and 1 is the starting value, so both are true; update 2 compares b
  // with a, update 3 compares b with a, and update 4 compares b with b, which is false.
  const bool expected[] = {true, true, true, true, false};
  for (int i = 0; i < 5; ++i) {
    stage.Update(0.0f, positions[i]);
    EXPECT_EQ(stage.posChanged, expected[i]) << "update " << i;
  }
}

TEST(StageTiming, TriggerStartsTheStageAtTheTriggerTime) {
  Stage stage;
  stage.triggerPos = 0x60000;
  // 0x50020 is below the trigger, so the stage has not started; at 0x60000 it fires with startTime
  // 12.5, and at 13.0 localTime is 0.5 and scaledTime is 0.5 × 30 = 15.
  stage.Update(12.0f, 0x50020);
  EXPECT_EQ(stage.localTime, -1.0f);
  stage.Update(12.5f, 0x60000);
  EXPECT_EQ(stage.localTime, 0.0f);
  EXPECT_EQ(stage.startTime, 12.5f);
  EXPECT_EQ(stage.triggerPos, -1);
  stage.Update(13.0f, 0x60001);
  EXPECT_FLOAT_EQ(stage.localTime, 0.5f);
  EXPECT_FLOAT_EQ(stage.scaledTime, 15.0f);
}

TEST(StageTiming, TimeDrivenStageRunsInclusiveOfItsEnd) {
  Stage stage;
  // Start 2 with duration 15 puts the end at 17, and the end itself still counts: 17.0 gives 15
  // and 17.1 gives -2.
  stage.SetTiming(2.0f, 15.0f, 30.0f);
  const struct {
    float time;
    float local;
  } cases[] = {{1.9f, -1.0f}, {2.0f, 0.0f}, {17.0f, 15.0f}, {17.1f, -2.0f}, {40.0f, -2.0f}};
  for (const auto& c : cases) {
    stage.Update(c.time, 0);
    EXPECT_FLOAT_EQ(stage.localTime, c.local) << "time " << c.time;
  }
}

TEST(StageTiming, TriggerOfZeroMeansStartByTime) {
  Stage stage;
  // A trigger of 0 starts the stage at its start time, 0 here, so at time 1 localTime is 1 and
  // scaledTime is 1 × 30 = 30.
  stage.triggerPos = 0;
  stage.Update(1.0f, 0);
  EXPECT_FLOAT_EQ(stage.localTime, 1.0f);
  EXPECT_FLOAT_EQ(stage.scaledTime, 30.0f);
}

TEST(StageTiming, DefaultsRunForEver) {
  Stage stage;
  EXPECT_EQ(stage.duration, kForever);
  EXPECT_EQ(stage.rate, 30.0f);
  EXPECT_EQ(stage.triggerPos, -1);
}

TEST(ProgramRandom, FollowsTheFixedGeneratorFromStateOne) {
  vnt::srand(1);
  // state 1 -> 1 * 214013 + 2531011 = 2745024; bits 16..30 = 41.
  EXPECT_EQ(vnt::rand(), 41);
  // Reseeding with 1 replays the same sequence from 41.
  EXPECT_EQ(vnt::rand(), 18467);
  EXPECT_EQ(vnt::rand(), 6334);
  vnt::srand(1);
  EXPECT_EQ(vnt::rand(), 41);
}

// A stage that counts the times its looks were drawn.
class LooksCounter : public Stage {
 public:
  void RenderEveryLook() override { ++looksDrawn; }
  int looksDrawn = 0;
};

// Only the order part of the trigger is compared, so MusicPos(5, 32) draws for order 5. A trigger
// of -1 draws for no order, 0 included.
TEST(StageLooks, AreDrawnForTheOrderOfTheTriggerOnlyBeforeItFires) {
  const struct {
    int32_t trigger;
    int order;
    int drawn;
  } cases[] = {
      {MusicPos(10, 0), 10, 1},  {MusicPos(10, 0), 9, 0},  {MusicPos(10, 0), 11, 0},
      {MusicPos(5, 32), 5, 1},   {MusicPos(5, 32), 6, 0},  {-1, 0, 0},
      {-1, 10, 0},
  };
  for (const auto& c : cases) {
    LooksCounter stage;
    stage.triggerPos = c.trigger;
    stage.RenderLooksOf(c.order);
    EXPECT_EQ(stage.looksDrawn, c.drawn) << std::hex << c.trigger << " " << std::dec << c.order;
  }
}

TEST(StageLooks, AreNotDrawnOnceTheTriggerHasFired) {
  LooksCounter stage;
  stage.triggerPos = MusicPos(10, 0);
  // The trigger fires at MusicPos(10, 0) and is cleared, so order 10 no longer draws its looks.
  stage.Update(1.0f, MusicPos(9, 63));
  stage.Update(1.1f, MusicPos(10, 0));
  ASSERT_EQ(stage.localTime, 0.0f) << "the trigger should have fired";
  stage.RenderLooksOf(10);
  EXPECT_EQ(stage.looksDrawn, 0);
}
