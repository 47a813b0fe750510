// CreditsStage: the phase steps taken one per update, the fade envelopes of the
// band pairs and of the whole pictures, the strips' scroll and the bands' drift,
// the seeding of the program's random generator, the release of the pictures
// and envelopes, and a few pictures on a real context.
#include "stages/credits_stage.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "base/random.h"
#include "platform/clock.h"
#include "stages/screen_quad.h"
#include "support/cue_probe.h"
#include "support/stage_gl_test.h"

namespace {

// Fixture with a stage that never ends by time and starts its local clock at music position (5,
// 32). Init must succeed, and TearDown calls Free to release the envelopes.
class CreditsStageTest : public StageGLTest {
 protected:
  void SetUp() override {
    StageGLTest::SetUp();
    ResetCreditsStageMemory();
    credits.SetTiming(0.0f, kForever, 30.0f);
    credits.triggerPos = MusicPos(5, 32);
    ASSERT_EQ(credits.Init(), 0);
  }

  void TearDown() override {
    credits.Free();
    StageGLTest::TearDown();
  }

  // Starts the stage on its trigger: local time 0 at demo time 1.0.
  void Start() {
    // The first update sees the music before the trigger. The second meets the trigger at demo
    // time 1.0, so from then on localTime is demo time minus 1.
    credits.Update(0.9f, MusicPos(5, 0));
    credits.Update(1.0f, MusicPos(5, 32));
    ASSERT_EQ(credits.localTime, 0.0f);
  }

  // Reads the value envelope i held after the last Update, or the value a test set.
  float Envelope(int i) const { return credits.envelopes[i]->value; }

  // The pixel that shows point (x, y) of the plane z = 0.
  static std::pair<int, int> PixelAt(float x, float y) {
    // Maps the plane's x range [-kScreenHalfWidth, kScreenHalfWidth] linearly onto [0, kWidth),
    // and y likewise onto the height; x = 0 gives kWidth / 2.
    return {static_cast<int>((x + kScreenHalfWidth) / (2 * kScreenHalfWidth) * kWidth),
            static_cast<int>((y + kScreenHalfHeight) / (2 * kScreenHalfHeight) * kHeight)};
  }

  CreditsStage credits;
};

struct PhaseStep {
  int32_t position;
  int phase;  // after the update
};

TEST_F(CreditsStageTest, StepsThroughItsPhasesOnTheMusic) {
  // Phase numbers do not follow cue order: order 10 gives phase 3 and order 14 gives phase 2.
  // Order 36 holds three cues, at rows 0, 16 and 32.
  const std::vector<PhaseStep> steps = {
      {MusicPos(5, 40), 0},  {MusicPos(6, 0), 1},   {MusicPos(9, 63), 1},
      {MusicPos(10, 0), 3},  {MusicPos(14, 0), 2},  {MusicPos(16, 0), 4},
      {MusicPos(19, 0), 5},  {MusicPos(22, 0), 6},  {MusicPos(26, 0), 7},
      {MusicPos(34, 0), 8},  {MusicPos(36, 0), 9},  {MusicPos(36, 15), 9},
      {MusicPos(36, 16), 10}, {MusicPos(36, 31), 10},
  };
  Start();
  float time = 1.0f;
  for (const PhaseStep& step : steps) {
    time += 0.5f;
    credits.Update(time, step.position);
    EXPECT_EQ(credits.phase, step.phase) << "at position " << std::hex << step.position;
    // While the stage runs, its duration stays positive.
    EXPECT_GT(credits.duration, 0.0f);
  }
  time += 0.5f;
  credits.Update(time, MusicPos(36, 32));
  EXPECT_EQ(credits.duration, 0.0f);  // the step of phase 10 ends the stage
  credits.Update(time + 0.5f, MusicPos(36, 33));
  // The update after the ending one leaves frame at -2, as the disc-ring and flash stages also do.
  EXPECT_EQ(credits.frame, -2.0f);
}

TEST_F(CreditsStageTest, TakesEachCueAtItsOwnRow) {
  // Describes the stage as its phase plus "ending" once duration is 0; each entry below gives a
  // cue position and the descriptions expected just before and just after it.
  const CueProbe<CreditsStage> probe(
      [](const CreditsStage& s) { return PhaseState(s.phase, {{s.duration == 0.0f, "ending"}}); },
      ResetCreditsStageMemory);
  probe.Run({
      {0x060000, "phase 0", "phase 1"},
      {0x0A0000, "phase 1", "phase 3"},
      {0x0E0000, "phase 3", "phase 2"},
      {0x100000, "phase 2", "phase 4"},
      {0x130000, "phase 4", "phase 5"},
      {0x160000, "phase 5", "phase 6"},
      {0x1A0000, "phase 6", "phase 7"},
      {0x220000, "phase 7", "phase 8"},
      {0x240000, "phase 8", "phase 9"},
      {0x240010, "phase 9", "phase 10"},
      {0x240020, "phase 10", "phase 10 ending"},
  });
}

// One envelope that a phase step should start, with all times in seconds.
struct EnvelopeStart {
  int envelope;
  float delay;  // its start after the local time of the update
  float length;
  float fadeIn;
  float fadeOut;
};

// Every phase step starts its envelopes with the lengths and fade times of the
// show's table, leaves the other envelopes alone, and restarts the drift only
// where it starts one.
TEST_F(CreditsStageTest, EachPhaseStartsItsEnvelopesWithTheirLengths) {
  const struct {
    int32_t position;
    std::vector<EnvelopeStart> starts;
  } steps[] = {
      {0x060000, {{1, 0.0f, 9.7f, 1.0f, 1.0f}, {2, 2.0f, 9.7f, 1.0f, 1.0f}}},
      {0x0A0000, {{1, 0.5f, 9.2f, 1.0f, 1.0f}, {2, 2.0f, 9.7f, 1.0f, 1.0f}}},
      {0x0E0000, {{1, 0.5f, 4.36f, 1.0f, 1.0f}, {2, 2.0f, 3.86f, 1.0f, 1.0f}}},
      {0x100000, {{0, 0.0f, 8.8f, 1.0f, 2.5f}}},
      {0x130000, {{0, 0.0f, 8.8f, 1.0f, 2.5f}}},
      {0x160000, {{0, 0.0f, 11.7f, 1.0f, 2.5f}}},
      {0x1A0000, {}},
      {0x220000, {{0, 0.0f, 11.7f, 1.0f, 2.5f}}},
      {0x240000, {}},
      {0x240010, {}},
      {0x240020, {}},
  };
  Start();
  float time = 1.0f;
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << "cue 0x" << std::hex << step.position);
    // Copies every envelope so the ones a step does not start can be checked as unchanged.
    std::array<FadeEnvelope, CreditsStage::kEnvelopeCount> before;
    for (int i = 0; i < CreditsStage::kEnvelopeCount; ++i) before[i] = *credits.envelopes[i];
    // 1.25 s between steps leaves the drift measurably above 0 on steps that start nothing.
    time += 1.25f;
    credits.Update(time, step.position);
    const float now = credits.localTime;
    std::array<bool, CreditsStage::kEnvelopeCount> started{};
    for (const EnvelopeStart& start : step.starts) {
      const FadeEnvelope& envelope = *credits.envelopes[start.envelope];
      started[start.envelope] = true;
      EXPECT_NEAR(envelope.start, now + start.delay, 1e-4f) << "envelope " << start.envelope;
      // The envelope stores its length as a rate, 1 / length, and its fade bounds as fractions of
      // the length: 9.7 s with a 1 s fade-in gives a fadeInEnd of about 0.103.
      EXPECT_NEAR(1.0f / envelope.rate, start.length, 1e-4f) << "envelope " << start.envelope;
      EXPECT_NEAR(envelope.fadeInEnd * start.length, start.fadeIn, 1e-4f) << "envelope " << start.envelope;
      EXPECT_NEAR((1.0f - envelope.fadeOutStart) * start.length, start.fadeOut, 1e-4f)
          << "envelope " << start.envelope;
    }
    for (int i = 0; i < CreditsStage::kEnvelopeCount; ++i) {
      if (started[i]) continue;
      EXPECT_EQ(credits.envelopes[i]->start, before[i].start) << "envelope " << i << " restarted";
      EXPECT_EQ(credits.envelopes[i]->rate, before[i].rate) << "envelope " << i << " restarted";
    }
    // Only the steps at orders 26 and 36 start no envelope.
    if (step.starts.empty()) {
      EXPECT_GT(credits.drift, 0.0f) << "the drift goes on";
    } else {
      EXPECT_EQ(credits.drift, 0.0f) << "the drift starts again";
    }
  }
}

// At order 12 the cues of orders 6 and 10 are both due. The first update takes only order 6 (phase
// 1) and the next takes order 10 (phase 3). A third stays at 3 because order 14 has not come.
TEST_F(CreditsStageTest, AJumpOverSeveralCuesTakesOneStepPerUpdate) {
  Start();
  credits.Update(2.0f, MusicPos(12, 0));
  EXPECT_EQ(credits.phase, 1);
  credits.Update(2.1f, MusicPos(12, 1));
  EXPECT_EQ(credits.phase, 3);
  credits.Update(2.2f, MusicPos(12, 2));
  EXPECT_EQ(credits.phase, 3);
}

TEST_F(CreditsStageTest, EnvelopesHoldOneUntilTheyStart) {
  Start();
  // Order 5 row 40 has no cue, so no envelope has started and each still holds 1.
  credits.Update(2.0f, MusicPos(5, 40));
  for (int i = 0; i < CreditsStage::kEnvelopeCount; ++i) EXPECT_EQ(Envelope(i), 1.0f);
}

struct EnvelopeProbe {
  float localTime;
  float first;   // envelope [1]
  float second;  // envelope [2]
};

// At order 6 (local time 2 here) the first band fades in over 1 s, the second
// from 2 s later; each lasts 9.7 s with a 1 s fade-out, then goes negative.
TEST_F(CreditsStageTest, TheFirstBandPairFadesInTwoSecondsApart) {
  Start();
  // Demo time 3.0 is local time 2: envelope 1 starts now and envelope 2 at 4.0.
  credits.Update(3.0f, MusicPos(6, 0));
  const std::vector<EnvelopeProbe> probes = {
      {2.0f, 0.0f, 0.0f},   // started this update: still 0
      {2.5f, 0.5f, 0.0f},   // the second has not begun
      {4.5f, 1.0f, 0.5f},
      {5.5f, 1.0f, 1.0f},
      {11.2f, 0.5f, 1.0f},  // fading out
      {12.0f, -0.3f, 1.0f},
      {13.2f, -1.5f, 0.5f},
  };
  // Envelope 1 ends at 2 + 9.7 = 11.7 after fading from 10.7, so 11.2 gives 0.5. Its value keeps
  // falling past 0: -0.3 at 12.0 and -1.5 at 13.2. Envelope 2 runs 2 s later and fades out from
  // 12.7.
  for (const EnvelopeProbe& probe : probes) {
    // The first probe reads the values from the cue's own update. Later probes update at demo time
    // 1 + localTime with a row inside order 6, where no cue lies.
    if (probe.localTime > 2.0f) credits.Update(1.0f + probe.localTime, MusicPos(6, 8));
    EXPECT_EQ(credits.phase, 1);
    EXPECT_NEAR(Envelope(1), probe.first, 1e-4f) << "at local time " << probe.localTime;
    EXPECT_NEAR(Envelope(2), probe.second, 1e-4f) << "at local time " << probe.localTime;
  }
}

TEST_F(CreditsStageTest, WholePicturesFadeInOverOneSecondAndOutOverTwoAndAHalf) {
  Start();
  // Setting the phase directly makes the next cue, order 16, the step to phase 4 without replaying
  // the earlier cues.
  credits.phase = 2;
  credits.Update(2.0f, MusicPos(16, 0));  // local time 1: 8.8 s envelope starts
  ASSERT_EQ(credits.phase, 4);
  // The 8.8 s envelope starting at local time 1 is full from 2.0 and starts its 2.5 s fade-out at
  // 1 + 8.8 - 2.5 = 7.3. It is half at 8.55 and reaches 0 at 9.8.
  const std::vector<std::pair<float, float>> probes = {
      {1.5f, 0.5f}, {2.0f, 1.0f}, {7.3f, 1.0f}, {8.55f, 0.5f}, {9.8f, 0.0f}};
  for (const auto& [localTime, value] : probes) {
    credits.Update(1.0f + localTime, MusicPos(16, 1));
    EXPECT_NEAR(Envelope(0), value, 1e-4f) << "at local time " << localTime;
  }
}

TEST_F(CreditsStageTest, BandsDriftFromTheLastPhaseChangeThatStartedAnEnvelope) {
  Start();
  credits.Update(3.0f, MusicPos(6, 0));
  credits.Update(13.0f, MusicPos(6, 1));
  // Order 6 reset the drift at local time 2; 10 s later it is 0.16, so it grows by 0.016 per
  // second.
  EXPECT_NEAR(credits.drift, 0.16f, 1e-5f);

  // Order 26 starts no envelope, so the drift goes on from order 6.
  credits.phase = 6;
  credits.Update(14.0f, MusicPos(26, 0));
  ASSERT_EQ(credits.phase, 7);
  // 11 s after order 6: 11 x 0.016 = 0.176.
  EXPECT_NEAR(credits.drift, 0.176f, 1e-5f);
}

TEST_F(CreditsStageTest, TheStripsScrollAndWrapIntoZeroToOne) {
  Start();
  credits.Update(3.0f, MusicPos(5, 40));
  // Local time 2 at 0.12 per second.
  EXPECT_NEAR(credits.scroll, 0.24f, 1e-5f);
  credits.scroll = 0.95f;
  // Advancing 0.1 / 0.12 s adds 0.1, taking 0.95 to 1.05, which wraps to 0.05. This shows the
  // scroll is added per update rather than rebuilt from local time.
  credits.Update(3.0f + 0.1f / 0.12f, MusicPos(5, 41));
  EXPECT_NEAR(credits.scroll, 0.05f, 1e-5f);
}

TEST_F(CreditsStageTest, InitSeedsTheRandomGeneratorFromTheMillisecondClock) {
  CreditsStage fresh;
  // Brackets Init between two clock reads; the seed it used must lie between them.
  const uint32_t before = platform::Milliseconds();
  ASSERT_EQ(fresh.Init(), 0);
  const uint32_t after = platform::Milliseconds();
  const int drawn = vnt::rand();

  bool matched = false;
  // Tries every seed in the bracket; one matches only if Init seeded from the clock and drew
  // nothing after seeding.
  for (uint32_t seed = before; seed <= after && !matched; ++seed) {
    vnt::srand(seed);
    matched = vnt::rand() == drawn;
  }
  EXPECT_TRUE(matched);
  fresh.Free();
}

TEST_F(CreditsStageTest, ReleasesPicturesAfterTheEndAndEnvelopesInFree) {
  for (GLuint& texture : credits.textures) texture = SolidTexture(255, 255, 255);
  // Keeps the texture names so they can be checked after the stage has released them.
  const auto pictures = credits.textures;
  Start();
  // Shortens the run to 1 s of local time: 1.5 is inside it, and 2.5 is past its end at 2.0.
  credits.duration = 1.0f;
  credits.Update(1.5f, MusicPos(5, 40));
  EXPECT_EQ(credits.loaded, 1);
  credits.Update(2.5f, MusicPos(5, 41));
  EXPECT_EQ(credits.loaded, 0);
  for (GLuint texture : pictures) EXPECT_FALSE(glIsTexture(texture));

  EXPECT_EQ(credits.Free(), 0);
  // Free leaves each envelope pointer null.
  for (const auto& envelope : credits.envelopes) EXPECT_EQ(envelope, nullptr);
}

TEST_F(CreditsStageTest, DrawsTheFirstBandPairWithTheirEnvelopesAsAlpha) {
  credits.textures[CreditsStage::kCreditsPicture0] = SolidTexture(255, 0, 0);
  Start();
  credits.Update(2.0f, MusicPos(6, 0));
  // Render uses values set after Update directly, so the alpha under test does not depend on the
  // fade timing.
  credits.envelopes[1]->value = 0.5f;
  credits.envelopes[2]->value = 1.0f;
  ClearTo(0, 0, 0);
  credits.Render();
  // Band 0 hangs from (-0.9, 0.45), 1.6 wide and 0.256 tall; band 1 from (-0.9, 0.3).
  const auto [firstX, firstY] = PixelAt(0.0f, 0.4f);
  ExpectPixel(firstX, firstY, {128, 0, 0});
  const auto [secondX, secondY] = PixelAt(0.0f, 0.1f);
  ExpectPixel(secondX, secondY, {255, 0, 0});
  const auto [outsideX, outsideY] = PixelAt(0.0f, -0.3f);
  ExpectPixel(outsideX, outsideY, {0, 0, 0});
  ExpectBaselineState();
}

TEST_F(CreditsStageTest, DrawsTheBackdropBehindTheSplitPicture) {
  credits.textures[CreditsStage::kBackdropPicture] = SolidTexture(0, 255, 0);
  credits.textures[CreditsStage::kCreditsPicture2] = SolidTexture(0, 0, 255);
  Start();
  // Phase 5 makes order 22 the step into phase 6, where the split picture is drawn over the
  // backdrop.
  credits.phase = 5;
  credits.Update(2.0f, MusicPos(22, 0));
  ASSERT_EQ(credits.phase, 6);
  // Full alpha, so both the backdrop and the piece show in their own colours.
  credits.envelopes[0]->value = 1.0f;
  ClearTo(0, 0, 0);
  credits.Render();
  const auto [backdropX, backdropY] = PixelAt(1.0f, -0.7f);
  ExpectPixel(backdropX, backdropY, {0, 255, 0});
  // The top piece of picture 2 hangs from anchor 2, (-0.75, 0.6).
  const auto [pieceX, pieceY] = PixelAt(-0.6f, 0.5f);
  ExpectPixel(pieceX, pieceY, {0, 0, 255});
  ExpectBaselineState();
}

TEST_F(CreditsStageTest, EveryPhaseLeavesTheBaselineAndTheMatrixAsItFoundThem) {
  // Half-transparent textures exercise the blending path in every phase.
  for (GLuint& texture : credits.textures) texture = SolidTexture(200, 100, 50, 128);
  Start();
  const auto modelView = ReadMatrix(GL_MODELVIEW_MATRIX);
  // Sets each phase directly and draws it without an Update, so only Render's own state changes
  // are measured.
  for (int phase = 0; phase <= 10; ++phase) {
    credits.phase = phase;
    ClearTo(0, 0, 0);
    credits.Render();
    SCOPED_TRACE(testing::Message() << "phase " << phase);
    ExpectBaselineState();
    EXPECT_EQ(ReadMatrix(GL_MODELVIEW_MATRIX), modelView);
    // Phase 0 draws nothing at the centre, so the clear colour stays.
    if (phase == 0) ExpectPixel(kWidth / 2, kHeight / 2, {0, 0, 0});
  }
}

}  // namespace
