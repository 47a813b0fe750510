// The keyframer on tracks and scenes built in memory: key search and Hermite
// evaluation, spline and rotation setup, wrapping, hide and morph tracks, frame
// selection, object and camera matrices, and the hierarchy.
#include "scene3ds/keyframer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "expect_vec_near.h"
#include "scene_fixtures.h"

namespace {

// Absolute tolerance for every float, vector and quaternion check below; the projection test uses
// its own looser 1e-3.
constexpr float kTolerance = 1e-4f;

// Lets std::unique_ptr release a track through FreeTrack, so each track a test builds and keeps to
// itself is freed when the test ends; tracks handed to AttachTrack are passed as raw pointers
// instead.
struct TrackDeleter {
  void operator()(KeyTrack* track) const { FreeTrack(track); }
};
using TrackPtr = std::unique_ptr<KeyTrack, TrackDeleter>;

// Seeds the output with -99 so a call that fails and leaves it untouched shows up in the returned
// x as well as in the recorded failure; EXPECT_EQ lets the test go on after that failure.
float EvalX(KeyTrack* track, float frame) {
  Vec3 value{-99, -99, -99};
  EXPECT_EQ(SCENE_OK, EvalVector(track, frame, &value));
  return value.x;
}

// Flips the sign of the actual quaternion when its dot product with the expected one is negative,
// so a result in either hemisphere passes; then compares all four components.
void ExpectQuatNear(const Quat& expected, const Quat& actual) {
  const float sign = QuatDot(expected, actual) < 0 ? -1.0f : 1.0f;  // q and -q are one rotation
  EXPECT_NEAR(expected.w, sign * actual.w, kTolerance);
  EXPECT_NEAR(expected.x, sign * actual.x, kTolerance);
  EXPECT_NEAR(expected.y, sign * actual.y, kTolerance);
  EXPECT_NEAR(expected.z, sign * actual.z, kTolerance);
}

// ---- Float and vector tracks ----

TEST(EvalVector, ThreeKeysGiveKeyValuesAtKeysAndTheLastPastTheEnd) {
  // Frame 25 lies past the last key at 20, so the track holds its last value; frame 15 only has to
  // land strictly between the two neighbouring key values.
  TrackPtr track(MakeVectorTrack({0, 10, 20}, {{0, 1, 2}, {10, 11, 12}, {30, 31, 32}}));
  Vec3 value;
  ASSERT_EQ(SCENE_OK, EvalVector(track.get(), 10, &value));
  ExpectVecNear({10, 11, 12}, value, kTolerance);
  EXPECT_NEAR(0.0f, EvalX(track.get(), 0), kTolerance);
  EXPECT_NEAR(30.0f, EvalX(track.get(), 20), kTolerance);
  EXPECT_NEAR(30.0f, EvalX(track.get(), 25), kTolerance);
  const float between = EvalX(track.get(), 15);
  EXPECT_GT(between, 10.0f);
  EXPECT_LT(between, 30.0f);
}

TEST(EvalVector, TwoKeysWithoutParametersInterpolateLinearly) {
  // At 2.5 of 10 frames the fraction is 0.25, and a quarter of (10, -20, 5) is (2.5, -5, 1.25).
  TrackPtr track(MakeVectorTrack({0, 10}, {{0, 0, 0}, {10, -20, 5}}));
  Vec3 value;
  ASSERT_EQ(SCENE_OK, EvalVector(track.get(), 2.5f, &value));
  ExpectVecNear({2.5f, -5, 1.25f}, value, kTolerance);
}

TEST(EvalVector, EaseRemapsTheSegmentParameter) {
  // The first key's last parameter and the second key's second-to-last both hold 0.5 and shape the
  // only segment; at frame 5 the eased parameter stays 0.5, so the value is exactly halfway.
  TrackPtr track(MakeTrack({{0, {0}, 0, 0, 0, 0, 0.5f}, {10, {10}, 0, 0, 0, 0.5f, 0}}));
  SetupSpline(track.get());
  // Ease(0.25, 0.5, 0.5) = 0.125; the two-key Hermite is linear in it.
  EXPECT_NEAR(1.25f, EvalX(track.get(), 2.5f), kTolerance);
  EXPECT_NEAR(5.0f, EvalX(track.get(), 5), kTolerance);
}

TEST(EvalVector, ASingleKeyGivesItsValueAtEveryFrame) {
  // Frame 0 lies before the only key at 10 and frame 500 far after it; each returns the same
  // value.
  TrackPtr track(MakeVectorTrack({10}, {{4, 5, 6}}));
  for (float frame : {0.0f, 10.0f, 11.0f, 500.0f}) EXPECT_NEAR(4.0f, EvalX(track.get(), frame), kTolerance);
}

TEST(EvalVector, BeforeTheFirstKeyGivesTheFirstValue) {
  TrackPtr track(MakeVectorTrack({10, 20}, {{1, 0, 0}, {2, 0, 0}}));
  EXPECT_NEAR(1.0f, EvalX(track.get(), 3), kTolerance);
}

TEST(EvalVector, LoopAndRepeatWrapByThePeriod) {
  for (int mode : {TRACK_LOOP, TRACK_REPEAT}) {
    // Both modes get period 20, the span from the first key to the last; 25 wraps to 5 and 53
    // wraps to 13, two periods back.
    TrackPtr track(MakeVectorTrack({0, 10, 20}, {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}}, mode));
    EXPECT_EQ(20.0f, track->period);
    EXPECT_NEAR(EvalX(track.get(), 5), EvalX(track.get(), 25), kTolerance) << mode;
    EXPECT_NEAR(EvalX(track.get(), 13), EvalX(track.get(), 53), kTolerance) << mode;
  }
}

TEST(EvalVector, ARepeatingTrackWithPeriodZeroActsAsSingle) {
  // A lone key at frame 0 gives period 0; the repeat mode must then return the key value instead
  // of wrapping by zero.
  TrackPtr track(MakeVectorTrack({0}, {{7, 0, 0}}, TRACK_REPEAT));
  EXPECT_NEAR(7.0f, EvalX(track.get(), 5), kTolerance);
}

TEST(EvalVector, RefusesNegativeFramesAndEmptyTracks) {
  // Each rejected call leaves the output alone, which the final check on value.x confirms; an
  // empty track counts as a null argument.
  TrackPtr track(MakeVectorTrack({0}, {{1, 1, 1}}));
  Vec3 value{9, 9, 9};
  EXPECT_EQ(SCENE_FRAME_OUT_OF_RANGE, EvalVector(track.get(), -1, &value));
  EXPECT_EQ(SCENE_NULL_ARGUMENT, EvalVector(nullptr, 0, &value));
  TrackPtr empty(MakeTrack({}));
  EXPECT_EQ(SCENE_NULL_ARGUMENT, EvalVector(empty.get(), 0, &value));
  EXPECT_EQ(9.0f, value.x);
}

TEST(EvalVectorDirect, NeverWraps) {
  // Wrapping would send frame 25 to frame 5, inside the first segment; the direct call instead
  // clamps to the last key's value 5.
  TrackPtr track(MakeVectorTrack({0, 10, 20}, {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}}, TRACK_LOOP));
  Vec3 value;
  ASSERT_EQ(SCENE_OK, EvalVectorDirect(track.get(), 25, &value));
  EXPECT_NEAR(5.0f, value.x, kTolerance);
}

TEST(EvalFloat, InterpolatesOneComponent) {
  TrackPtr track(MakeTrack({{0, {40}}, {10, {60}}}));
  SetupSpline(track.get());
  float value = 0;
  ASSERT_EQ(SCENE_OK, EvalFloat(track.get(), 5, &value));
  EXPECT_NEAR(50.0f, value, kTolerance);
}

// lastKey caches the segment start of the most recent search; after frame 28 it sits on key 20,
// and asking for frame 5 must restart at the first key and give the same value as before.
TEST(KeySearch, GoingBackInTimeStartsOverFromTheFirstKey) {
  TrackPtr track(MakeVectorTrack({0, 10, 20, 30}, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}));
  const float early = EvalX(track.get(), 5);
  EvalX(track.get(), 28);
  EXPECT_EQ(20.0f, track->lastKey->frame);
  EXPECT_NEAR(early, EvalX(track.get(), 5), kTolerance);
  EXPECT_EQ(0.0f, track->lastKey->frame);
}

// ---- Spline setup ----

TEST(SetupSpline, NeedsAtLeastTwoKeys) {
  // Both setup functions reject a null or empty track as a null argument and a single key with its
  // own code.
  EXPECT_EQ(SCENE_NULL_ARGUMENT, SetupSpline(nullptr));
  TrackPtr empty(MakeTrack({}));
  EXPECT_EQ(SCENE_NULL_ARGUMENT, SetupSpline(empty.get()));
  TrackPtr single(MakeTrack({{0, {1}}}));
  EXPECT_EQ(SCENE_SINGLE_KEY, SetupSpline(single.get()));
  EXPECT_EQ(SCENE_NULL_ARGUMENT, SetupRotation(empty.get()));
  EXPECT_EQ(SCENE_SINGLE_KEY, SetupRotation(single.get()));
}

TEST(SetupSpline, TwoKeysGetTheDifferenceScaledByTension) {
  // The values rise by 4; the first key's outgoing tangent is 4 × (1 − 0.5) = 2, the second key's
  // incoming is 4 × (1 − 0.25) = 3, and the free outer tangents stay 0.
  TrackPtr track(MakeTrack({{0, {1}, 0.5f}, {10, {5}, 0.25f}}));
  ASSERT_EQ(SCENE_OK, SetupSpline(track.get()));
  const TrackKey* first = track->firstKey;
  const TrackKey* second = first->next;
  EXPECT_FLOAT_EQ(0.0f, first->incoming[0]);
  EXPECT_FLOAT_EQ(2.0f, first->outgoing[0]);
  EXPECT_FLOAT_EQ(3.0f, second->incoming[0]);
  EXPECT_FLOAT_EQ(0.0f, second->outgoing[0]);
}

// Tension, continuity and bias for the middle key, followed by the incoming and outgoing tangents
// it should get.
struct MiddleKeyCase {
  float tension, continuity, bias;
  float incoming, outgoing;
};

class MiddleKeyTangents : public ::testing::TestWithParam<MiddleKeyCase> {};

// Keys 0, 10, 30 at frames 0, 10, 20: the middle key sees 10 behind and 20 ahead.
TEST_P(MiddleKeyTangents, FollowTensionContinuityAndBias) {
  const MiddleKeyCase& c = GetParam();
  TrackPtr track(MakeTrack({{0, {0}}, {10, {10}, c.tension, c.continuity, c.bias}, {20, {30}}}));
  ASSERT_EQ(SCENE_OK, SetupSpline(track.get()));
  const TrackKey* middle = track->firstKey->next;
  EXPECT_NEAR(c.incoming, middle->incoming[0], kTolerance);
  EXPECT_NEAR(c.outgoing, middle->outgoing[0], kTolerance);
}

// Every expected pair fits the weights (1−t)(1−c)(1+b)/2 on the step behind plus (1−t)(1+c)(1−b)/2
// on the step ahead for incoming, with c negated for outgoing; for example c = 1 gives 0·10 + 1·20
// = 20 incoming.
INSTANTIATE_TEST_SUITE_P(Cases, MiddleKeyTangents,
                         ::testing::Values(MiddleKeyCase{0, 0, 0, 15, 15},  // the mean of both sides
                                           MiddleKeyCase{1, 0, 0, 0, 0},    // full tension: flat
                                           MiddleKeyCase{0, 0, 1, 10, 10},  // full bias: the side behind
                                           MiddleKeyCase{0, 0, -1, 20, 20},
                                           MiddleKeyCase{0, 1, 0, 20, 10},  // full continuity: a corner
                                           MiddleKeyCase{0, -1, 0, 10, 20}));

TEST(SetupSpline, UnevenSpacingWeighsTheTangentsByTime) {
  TrackPtr track(MakeTrack({{0, {0}}, {5, {10}}, {20, {40}}}));
  ASSERT_EQ(SCENE_OK, SetupSpline(track.get()));
  const TrackKey* middle = track->firstKey->next;
  // h = 10, fp = 0.5, fn = 1.5: in = 0.25 * 10 + 0.25 * 30, out = 0.75 * 10 + 0.75 * 30.
  EXPECT_NEAR(10.0f, middle->incoming[0], kTolerance);
  EXPECT_NEAR(30.0f, middle->outgoing[0], kTolerance);
}

TEST(SetupSpline, OpenEndsFollowTheFirstAndLastThreeKeys) {
  TrackPtr track(MakeTrack({{0, {0}}, {10, {10}}, {20, {30}}}));
  ASSERT_EQ(SCENE_OK, SetupSpline(track.get()));
  // Each end works out as 1.5 times its own segment's rise minus half the middle key's tangent,
  // which is 15.
  EXPECT_NEAR(7.5f, track->firstKey->outgoing[0], kTolerance);   // 1.5 * 10 - 0.5 * 0.5 * 30
  EXPECT_NEAR(22.5f, track->firstKey->next->next->incoming[0], kTolerance);  // 1.5 * 20 - 7.5
}

TEST(SetupSpline, LoopEndsSeeTheKeysAcrossTheSeam) {
  TrackPtr track(MakeTrack({{0, {0}}, {5, {10}}, {10, {40}}, {20, {20}}}, TRACK_LOOP));
  ASSERT_EQ(SCENE_OK, SetupSpline(track.get()));
  const TrackKey* first = track->firstKey;
  const TrackKey* last = first->next->next->next;
  // The first key's predecessor is the key at 10 (value 40) moved to -10; the
  // last key's successor is the key at 5 (value 10) moved to 25.
  EXPECT_NEAR(-20.0f, first->incoming[0], kTolerance);
  EXPECT_NEAR(-10.0f, first->outgoing[0], kTolerance);
  EXPECT_NEAR(-20.0f, last->incoming[0], kTolerance);
  EXPECT_NEAR(-10.0f, last->outgoing[0], kTolerance);
}

// ---- Rotation tracks ----

const Vec3 kAxisZ = {0, 0, 1};

TEST(SetupRotation, KeysOfAnEvenTurnHaveTheirOwnRotationsAsControls) {
  // Angles are relative to the previous key, so the running angles are 0, 1 and 2 radians about z:
  // even steps, so every control equals its key's rotation.
  TrackPtr track(MakeRotationTrack({{0, 0, kAxisZ}, {10, 1, kAxisZ}, {20, 1, kAxisZ}}));
  for (const TrackKey* key = track->firstKey; key != nullptr; key = key->next) {
    ExpectQuatNear(key->rotation, key->controlA);
    ExpectQuatNear(key->rotation, key->controlB);
  }
}

TEST(SetupRotation, FullTensionPullsTheControlsApartAlongTheSteps) {
  // The track has already been set up on construction; after raising the middle key's tension,
  // SetupRotation must run again to recompute the controls.
  TrackPtr track(MakeRotationTrack({{0, 0, kAxisZ}, {10, 1, kAxisZ}, {20, 1, kAxisZ}}));
  TrackKey* middle = track->firstKey->next;
  middle->tension = 1;
  ASSERT_EQ(SCENE_OK, SetupRotation(track.get()));
  // The middle key's own rotation is 1 radian; the controls land half a step behind and half a
  // step ahead of it.
  ExpectQuatNear({0.9689124f, 0, 0, 0.2474040f}, middle->controlA);  // 0.5 about z
  ExpectQuatNear({0.7316889f, 0, 0, 0.6816388f}, middle->controlB);  // 1.5 about z
}

// Values worked out from the setup and squad formulas in double precision, apart
// from our code: three keys about two axes, whose middle key's controls differ
// from its rotation.
TEST(EvalRotation, SquadThroughThreeKeysGivesTheWorkedOutValues) {
  TrackPtr track(MakeRotationTrack({{0, 0, kAxisZ}, {10, 1.0f, kAxisZ}, {20, 0.5f, {1, 0, 0}}}));
  // With zero tension, continuity and bias, both controls of the middle key coincide; frames 3 and
  // 15 test one point in each segment.
  ExpectQuatNear({0.809293f, -0.054671f, 0.029867f, 0.584092f}, track->firstKey->next->controlA);
  ExpectQuatNear({0.809293f, -0.054671f, 0.029867f, 0.584092f}, track->firstKey->next->controlB);
  const struct {
    float frame;
    Quat expected;
  } cases[] = {
      {3, {0.986274f, -0.007321f, 0.004000f, 0.164909f}},
      {15, {0.856723f, 0.095957f, -0.052422f, 0.504053f}},
  };
  for (const auto& c : cases) {
    Quat q;
    ASSERT_EQ(SCENE_OK, EvalRotation(track.get(), c.frame, false, &q));
    SCOPED_TRACE(testing::Message() << "frame " << c.frame);
    ExpectQuatNear(c.expected, q);
  }
}

// Two keys on one frame make a segment of no length, which is already at its
// end: from that frame on the track goes on from the second key.
TEST(EvalRotation, TwoKeysOnOneFrameJumpToTheSecond) {
  TrackPtr track(MakeRotationTrack({{0, 0.4f, kAxisZ}, {0, 0.6f, kAxisZ}, {10, 1.0f, kAxisZ}}));
  // The second key's running angle is 0.4 + 0.6 = 1.0 radian, and this is its quaternion; frame 0
  // must give it instead of the first key.
  const Quat oneAboutZ = {0.8775826f, 0, 0, 0.4794255f};
  for (bool slerp : {false, true}) {
    SCOPED_TRACE(slerp ? "slerp" : "squad");
    Quat q;
    ASSERT_EQ(SCENE_OK, EvalRotation(track.get(), 0, slerp, &q));
    ExpectQuatNear(oneAboutZ, q);
    ASSERT_EQ(SCENE_OK, EvalRotation(track.get(), 5, slerp, &q));
    // Slerp halfway to 2.0 about z; squad bends that way by the second key's controls.
    ExpectQuatNear(slerp ? Quat{0.7316889f, 0, 0, 0.6816388f} : Quat{0.7056190f, 0, 0, 0.7085914f}, q);
  }
}

TEST(EvalRotation, AnEvenTurnPlaysAtConstantSpeedBySquadAndBySlerp) {
  // Frame 30 lies past the last key, so both methods must hold the final running angle of 2
  // radians.
  TrackPtr track(MakeRotationTrack({{0, 0, kAxisZ}, {10, 1, kAxisZ}, {20, 1, kAxisZ}}));
  for (bool slerp : {false, true}) {
    Quat q;
    ASSERT_EQ(SCENE_OK, EvalRotation(track.get(), 5, slerp, &q));
    ExpectQuatNear(QuatFromAxisAngle(0.5f, 0, 0, 1), q);
    ASSERT_EQ(SCENE_OK, EvalRotation(track.get(), 15, slerp, &q));
    ExpectQuatNear(QuatFromAxisAngle(1.5f, 0, 0, 1), q);
    ASSERT_EQ(SCENE_OK, EvalRotation(track.get(), 30, slerp, &q));
    ExpectQuatNear(QuatFromAxisAngle(2.0f, 0, 0, 1), q);
  }
}

TEST(EvalRotation, KeysAreRelativeToThePreviousKey) {
  TrackPtr track(MakeRotationTrack({{0, 0.5f, {1, 0, 0}}, {10, 0.5f, {0, 1, 0}}}));
  // The second key's rotation about y is applied after the first one's about x, so the product
  // puts the y rotation on the left.
  const Quat expected = QuatFromAxisAngle(0.5f, 0, 1, 0) * QuatFromAxisAngle(0.5f, 1, 0, 0);
  Quat q;
  ASSERT_EQ(SCENE_OK, EvalRotation(track.get(), 10, false, &q));
  ExpectQuatNear(expected, q);
  // value[0] holds the running angle, summed to 0.5 + 0.5 = 1 even though the two axes differ.
  EXPECT_FLOAT_EQ(1.0f, track->firstKey->next->value[0]);  // running angle
}

class RotationSpins : public ::testing::TestWithParam<float> {};

// Keys more than a full turn apart spin through the extra turns with squad.
TEST_P(RotationSpins, FollowTheRunningAngleDifference) {
  // Frame 3 of a 10-frame segment gives t = 0.3, and the key turns by three half-turns in either
  // direction.
  const float turn = GetParam() * static_cast<float>(kPi);
  TrackPtr track(MakeRotationTrack({{0, 0, kAxisZ}, {10, turn, kAxisZ}}));
  const TrackKey* k = track->firstKey;
  const TrackKey* n = k->next;
  const float t = 0.3f;
  // Worked out from the squad formula apart from our code: the controls of both
  // keys are their rotations, so squad is the spun slerp itself.
  const Quat expected = GetParam() > 0 ? Quat{0.156434f, 0, 0, -0.987688f} : Quat{0.891007f, 0, 0, -0.453990f};
  Quat q;
  ASSERT_EQ(SCENE_OK, EvalRotation(track.get(), 3, false, &q));
  // Compared component by component without the sign flip of ExpectQuatNear, so the hemisphere of
  // the result counts too.
  EXPECT_NEAR(expected.w, q.w, kTolerance);
  EXPECT_NEAR(expected.x, q.x, kTolerance);
  EXPECT_NEAR(expected.y, q.y, kTolerance);
  EXPECT_NEAR(expected.z, q.z, kTolerance);
  // Builds squad again from the same rotations and controls with nested SlerpSpin, using 0 as the
  // third argument and 2t(1 − t) as the outer parameter; the track's result must differ from this
  // by more than 0.1 in z and w together.
  const Quat unspun = SlerpSpin(SlerpSpin(k->rotation, n->rotation, 0, t),
                                SlerpSpin(k->controlB, n->controlA, 0, t), 0, 2 * t * (1 - t));
  EXPECT_GT(std::fabs(unspun.z - q.z) + std::fabs(unspun.w - q.w), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(PlusAndMinusThreePi, RotationSpins, ::testing::Values(3.0f, -3.0f));

TEST(EvalRotation, SlerpTakesTheShortestArcEvenPastAFullTurn) {
  // The quaternion for 3π about z has w = 0 and z = −1; halfway along the short arc from identity
  // gives −π/2 rather than the 1.5π that following the running angle would give.
  TrackPtr track(MakeRotationTrack({{0, 0, kAxisZ}, {10, 3 * static_cast<float>(kPi), kAxisZ}}));
  Quat q;
  ASSERT_EQ(SCENE_OK, EvalRotation(track.get(), 5, true, &q));
  ExpectQuatNear(QuatFromAxisAngle(-static_cast<float>(kPi) / 2, 0, 0, 1), q);
}

TEST(EvalRotation, BeforeTheFirstKeyAndOnASingleKeyGivesThatKey) {
  // Frame 2 lies before the only key at 10 and frame 20 after it; squad and slerp must both return
  // the key's rotation.
  TrackPtr track(MakeRotationTrack({{10, 0.7f, {0, 1, 0}}}));
  Quat q;
  ASSERT_EQ(SCENE_OK, EvalRotation(track.get(), 2, false, &q));
  ExpectQuatNear(QuatFromAxisAngle(0.7f, 0, 1, 0), q);
  ASSERT_EQ(SCENE_OK, EvalRotation(track.get(), 20, true, &q));
  ExpectQuatNear(QuatFromAxisAngle(0.7f, 0, 1, 0), q);
}

// ---- Hide and morph tracks ----

TEST(EvalHide, TogglesAtEachKey) {
  // Frames 5, 15 and 25 each fall after one more key, so the expected state alternates hidden,
  // shown, hidden.
  TrackPtr track(MakeTrack({{0, {}, 0, 0, 0, 0, 0, 1}, {10, {}, 0, 0, 0, 0, 0, 0}, {20, {}, 0, 0, 0, 0, 0, 1}}));
  int hidden = -1;
  for (auto [frame, expected] : {std::pair{5.0f, 1}, {15.0f, 0}, {25.0f, 1}}) {
    ASSERT_EQ(SCENE_OK, EvalHide(track.get(), frame, &hidden));
    EXPECT_EQ(expected, hidden) << frame;
  }
}

TEST(EvalHide, IsShownBeforeTheFirstKeyAndWithoutATrack) {
  // A null track returns an error code and still writes "shown" to the output, unlike EvalVector,
  // which leaves its output alone.
  TrackPtr track(MakeTrack({{10, {}, 0, 0, 0, 0, 0, 1}}));
  int hidden = -1;
  ASSERT_EQ(SCENE_OK, EvalHide(track.get(), 5, &hidden));
  EXPECT_EQ(0, hidden);
  hidden = -1;
  EXPECT_EQ(SCENE_NULL_ARGUMENT, EvalHide(nullptr, 5, &hidden));
  EXPECT_EQ(0, hidden);
}

// A frame with the morph targets and blend it should produce.
struct MorphCase {
  float frame;
  int from, to;
  float blend;
};

class EvalMorphCases : public ::testing::TestWithParam<MorphCase> {};

TEST_P(EvalMorphCases, GivesTheTargetsAroundTheFrame) {
  // The keys' last fields, 3 and 4, are the targets; frame 10 is halfway between frames 5 and 15,
  // so the blend is 0.5.
  TrackPtr track(MakeTrack({{5, {}, 0, 0, 0, 0, 0, 3}, {15, {}, 0, 0, 0, 0, 0, 4}}));
  int from = -1, to = -1;
  float blend = -1;
  ASSERT_EQ(SCENE_OK, EvalMorph(track.get(), GetParam().frame, &from, &to, &blend));
  EXPECT_EQ(GetParam().from, from);
  EXPECT_EQ(GetParam().to, to);
  EXPECT_NEAR(GetParam().blend, blend, kTolerance);
}

// Past the end the last segment stays fully blended toward 4; before the first key both targets
// are the first key's, at full blend.
INSTANTIATE_TEST_SUITE_P(Cases, EvalMorphCases,
                         ::testing::Values(MorphCase{10, 3, 4, 0.5f}, MorphCase{40, 3, 4, 1},
                                           MorphCase{2, 3, 3, 1}));

TEST(EvalMorph, ASingleKeyMorphsFullyToItself) {
  // One key gives its target as both ends of the morph, with blend 1.
  TrackPtr track(MakeTrack({{0, {}, 0, 0, 0, 0, 0, 8}}));
  int from = -1, to = -1;
  float blend = -1;
  ASSERT_EQ(SCENE_OK, EvalMorph(track.get(), 3, &from, &to, &blend));
  EXPECT_EQ(8, from);
  EXPECT_EQ(8, to);
  EXPECT_EQ(1.0f, blend);
}

// ---- Scenes ----

class FrameRange : public SceneTest {
 protected:
  // A single object node with id 0 and no parent (−1), and a frame range of 0 to 100.
  void SetUp() override {
    SceneTest::SetUp();
    AddNode(NODE_OBJECT, 0, -1, AddMesh("Box", 0));
    scene->frameStart = 0;
    scene->frameEnd = 100;
  }
};

// The end frame is excluded and NaN is refused; rejected frames leave currentFrame at the last
// accepted value.
TEST_F(FrameRange, SetFrameAcceptsFramesFromStartToBeforeEnd) {
  EXPECT_EQ(SCENE_OK, library.SetFrame(0));
  EXPECT_EQ(SCENE_OK, library.SetFrame(99.5f));
  EXPECT_EQ(99.5f, scene->currentFrame);
  EXPECT_EQ(SCENE_FRAME_OUT_OF_RANGE, library.SetFrame(100));
  EXPECT_EQ(SCENE_FRAME_OUT_OF_RANGE, library.SetFrame(-1));
  EXPECT_EQ(SCENE_FRAME_OUT_OF_RANGE, library.SetFrame(std::nanf("")));
  EXPECT_EQ(99.5f, scene->currentFrame);
}

TEST_F(FrameRange, AnEmptyRangeGives8) {
  // With start equal to end, the range is empty, and SetFrame reports that instead of an
  // out-of-range frame.
  scene->frameEnd = 0;
  EXPECT_EQ(SCENE_EMPTY_RANGE, library.SetFrame(0));
}

TEST_F(FrameRange, UpdateNeedsBothLists) {
  EXPECT_EQ(SCENE_OK, library.Update());
  // After FreeWorld, Update reports that there is no scene.
  library.FreeWorld(scene);
  EXPECT_EQ(SCENE_NO_SCENE, library.Update());
}

class ScenePose : public SceneTest {
 protected:
  // Sets SCENE_HIERARCHY so that child matrices compose with their parents'; the range up to 100
  // admits every frame used below.
  ScenePose() : SceneTest(SCENE_HIERARCHY) {}

  void SetUp() override {
    SceneTest::SetUp();
    scene->frameEnd = 100;
  }

  // Gives the node single-key position, z-rotation and scale tracks, so the pose is the same at
  // every frame.
  KeyNode* AddObject(SceneMesh* mesh, int id, int parentId, Vec3 position, float angle, Vec3 scale) {
    KeyNode* node = AddNode(NODE_OBJECT, id, parentId, mesh);
    library.AttachTrack(TRACK_KIND_POSITION, id, MakeVectorTrack({0}, {position}));
    library.AttachTrack(TRACK_KIND_ROTATION, id, MakeRotationTrack({{0, angle, kAxisZ}}));
    library.AttachTrack(TRACK_KIND_SCALE, id, MakeVectorTrack({0}, {scale}));
    return node;
  }

  // ASSERT inside a void helper only returns from the helper, so a failure here does not stop the
  // calling test by itself.
  void Pose(float frame) {
    ASSERT_EQ(SCENE_OK, library.SetFrame(frame));
    ASSERT_EQ(SCENE_OK, library.Update());
  }
};

TEST_F(ScenePose, ObjectMatrixScalesThenRotatesThenTranslates) {
  SceneMesh* mesh = AddMesh("Box", 0);
  // (1, 0, 0) scales to (2, 0, 0), rotates a quarter turn to (0, 2, 0) and then moves to (5, 2,
  // 0); putting the translation before the rotation would give (0, 7, 0).
  AddObject(mesh, 0, -1, {5, 0, 0}, static_cast<float>(kPi / 2), {2, 2, 2});
  Pose(0);
  ExpectVecNear({5, 0, 0}, mesh->position, kTolerance);
  ExpectVecNear({5, 2, 0}, Transform(mesh->matrix, {1, 0, 0}), kTolerance);
}

TEST_F(ScenePose, AChildMatrixIsItsParentsTimesItsOwn) {
  SceneMesh* parent = AddMesh("Parent", 0);
  SceneMesh* child = AddMesh("Child", 1);
  AddObject(parent, 10, -1, {5, 0, 0}, static_cast<float>(kPi / 2), {1, 1, 1});
  AddObject(child, 11, 10, {1, 0, 0}, 0, {3, 3, 3});
  Pose(0);
  // The child's own matrix: uniform scale 3 with translation (1, 0, 0) in the last column.
  const Matrix34 local = {{{3, 0, 0, 1}, {0, 3, 0, 0}, {0, 0, 3, 0}}};
  const Matrix34 expected = parent->matrix * local;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) EXPECT_NEAR(expected.m[row][column], child->matrix.m[row][column], kTolerance);
  }
  // The child's origin (1, 0, 0) turns to (0, 1, 0) under the parent's quarter turn, then moves by
  // the parent's 5 along x.
  ExpectVecNear({5, 1, 0}, Transform(child->matrix, {0, 0, 0}), kTolerance);
}

TEST_F(ScenePose, WithoutHierarchyMatricesStayLocal) {
  // Clearing the flags turns off the hierarchy, so the child's origin stays at its own (1, 0, 0)
  // instead of (6, 0, 0).
  library.flags = 0;
  SceneMesh* parent = AddMesh("Parent", 0);
  SceneMesh* child = AddMesh("Child", 1);
  AddObject(parent, 10, -1, {5, 0, 0}, 0, {1, 1, 1});
  AddObject(child, 11, 10, {1, 0, 0}, 0, {1, 1, 1});
  Pose(0);
  ExpectVecNear({1, 0, 0}, Transform(child->matrix, {0, 0, 0}), kTolerance);
}

TEST_F(ScenePose, CamerasAndLightsFollowTheirParents) {
  SceneMesh* carrier = AddMesh("Carrier", 0);
  SceneCamera* camera = AddCamera("Camera01", 1);
  SceneLight* lamp = AddLight("Lamp", 2);
  AddObject(carrier, 0, -1, {10, 0, 0}, 0, {1, 1, 1});
  // The camera and its target both hang under the carrier node 0, and the lamp hangs under the
  // camera node 1.
  AddNode(NODE_CAMERA, 1, 0, camera);
  library.AttachTrack(TRACK_KIND_POSITION, 1, MakeVectorTrack({0}, {{0, 1, 0}}));
  AddNode(NODE_CAMERA_TARGET, 2, 0, camera);
  library.AttachTrack(TRACK_KIND_POSITION, 2, MakeVectorTrack({0}, {{0, 0, 5}}));
  AddNode(NODE_OMNI_LIGHT, 3, 1, lamp);
  library.AttachTrack(TRACK_KIND_POSITION, 3, MakeVectorTrack({0}, {{0, 0, 1}}));
  Pose(0);
  ExpectVecNear({10, 1, 0}, camera->position, kTolerance);
  ExpectVecNear({10, 0, 5}, camera->target, kTolerance);
  ExpectVecNear({10, 1, 1}, lamp->position, kTolerance);  // carried by the camera: translation only
}

TEST_F(ScenePose, HideTrackSetsAndClearsBitZeroOnly) {
  SceneMesh* mesh = AddMesh("Blink", 0);
  // The two preset flags must survive while the hide track switches only MESH_HIDDEN.
  mesh->flags = MESH_KEYFRAMER_HIDDEN | MESH_DUMMY;
  AddNode(NODE_OBJECT, 0, -1, mesh);
  library.AttachTrack(TRACK_KIND_HIDE, 0,
                      MakeTrack({{0, {}, 0, 0, 0, 0, 0, 1}, {10, {}, 0, 0, 0, 0, 0, 0}, {20, {}, 0, 0, 0, 0, 0, 1}}));
  Pose(5);
  EXPECT_EQ(MESH_HIDDEN | MESH_KEYFRAMER_HIDDEN | MESH_DUMMY, mesh->flags);
  Pose(15);
  EXPECT_EQ(MESH_KEYFRAMER_HIDDEN | MESH_DUMMY, mesh->flags);
  Pose(25);
  EXPECT_EQ(MESH_HIDDEN | MESH_KEYFRAMER_HIDDEN | MESH_DUMMY, mesh->flags);
}

TEST_F(ScenePose, AMorphTrackMarksTheMeshMorphed) {
  SceneMesh* mesh = AddMesh("Blob", 0);
  AddNode(NODE_OBJECT, 0, -1, mesh);
  // Without a morph track the flag stays clear; after one is attached, frame 5 lies halfway
  // between targets 1 and 2.
  Pose(0);
  EXPECT_EQ(0, mesh->flags & MESH_MORPHED);
  library.AttachTrack(TRACK_KIND_MORPH, 0, MakeTrack({{0, {}, 0, 0, 0, 0, 0, 1}, {10, {}, 0, 0, 0, 0, 0, 2}}));
  Pose(5);
  EXPECT_EQ(MESH_MORPHED, mesh->flags & MESH_MORPHED);
  EXPECT_EQ(1, mesh->morphFrom);
  EXPECT_EQ(2, mesh->morphTo);
  EXPECT_NEAR(0.5f, mesh->morphBlend, kTolerance);
}

TEST_F(ScenePose, ColoursFieldOfViewAndRollReachTheirRecords) {
  SceneCamera* camera = AddCamera("Camera01", 0);
  SceneLight* lamp = AddLight("Lamp", 1);
  // The ambient record is zero-filled, named and added to the world before a node refers to it.
  auto* ambient = NewCleared<SceneAmbient>();
  ambient->name = CopyName("$AMBIENT$");
  library.AddWorldRecord(WORLD_AMBIENT, ambient);
  AddNode(NODE_CAMERA, 0, -1, camera);
  library.AttachTrack(TRACK_KIND_FOV, 0, MakeTrack({{0, {45}}}));
  library.AttachTrack(TRACK_KIND_ROLL, 0, MakeTrack({{0, {10}}}));
  AddNode(NODE_SPOT_LIGHT, 1, -1, lamp);
  library.AttachTrack(TRACK_KIND_COLOUR, 1, MakeVectorTrack({0}, {{1, 0.5f, 0}}));
  library.AttachTrack(TRACK_KIND_ROLL, 1, MakeTrack({{0, {30}}}));
  AddNode(NODE_AMBIENT, 2, -1, ambient);
  library.AttachTrack(TRACK_KIND_COLOUR, 2, MakeVectorTrack({0}, {{0.2f, 0.3f, 0.4f}}));
  Pose(0);
  EXPECT_FLOAT_EQ(45.0f, camera->fieldOfView);
  EXPECT_FLOAT_EQ(10.0f, camera->roll);
  ExpectVecNear({1, 0.5f, 0}, lamp->colour, kTolerance);
  EXPECT_FLOAT_EQ(30.0f, lamp->roll);
  ExpectVecNear({0.2f, 0.3f, 0.4f}, ambient->colour, kTolerance);
}

// Camera placement, roll in degrees, and a test point.
struct ViewCase {
  Vec3 position, target;
  float roll;
  Vec3 probe, expected;  // a world point and where the view matrix puts it
};

class CameraView : public SceneTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(CameraView, LooksDownItsOwnZAxis) {
  const ViewCase& c = GetParam();
  SceneCamera* camera = AddCamera("Camera01", 0);
  // No tracks are attached, so Update builds the view matrix from the fields set directly, without
  // any SetFrame call.
  camera->position = c.position;
  camera->target = c.target;
  camera->roll = c.roll;
  AddNode(NODE_CAMERA, 0, -1, camera);
  scene->frameEnd = 10;
  ASSERT_EQ(SCENE_OK, library.Update());
  ExpectVecNear(c.expected, Transform(camera->viewMatrix, c.probe), kTolerance);
}

// The target always lands on +z at its distance (10, 10, 13); a point one unit above the camera
// stays at +y; a roll of 90 sends world +y to −x.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraView,
    ::testing::Values(ViewCase{{1, 2, 3}, {1, 2, 13}, 0, {1, 2, 13}, {0, 0, 10}},
                      ViewCase{{1, 2, 3}, {1, 2, 13}, 0, {1, 3, 3}, {0, 1, 0}},
                      ViewCase{{0, 0, 0}, {10, 0, 0}, 0, {10, 0, 0}, {0, 0, 10}},
                      ViewCase{{0, 0, 0}, {3, 4, 12}, 0, {3, 4, 12}, {0, 0, 13}},
                      ViewCase{{0, 0, 0}, {0, 0, 5}, 90, {0, 1, 0}, {-1, 0, 0}}));

TEST_F(SceneTest, ProjectionFactorsStayZeroWithoutAProjectionAndFollowOne) {
  SceneCamera* camera = AddCamera("Camera01", 0);
  camera->target = {0, 0, 1};
  camera->fieldOfView = 90;
  AddNode(NODE_CAMERA, 0, -1, camera);
  ASSERT_EQ(SCENE_OK, library.Update());
  // With width, height and aspect left at zero, the factors stay 0.
  EXPECT_EQ(0.0f, camera->projectionScaleX);
  EXPECT_EQ(0.0f, camera->projectionScaleY);
  camera->projectionWidth = 640;
  camera->projectionHeight = 480;
  camera->projectionAspect = 1;
  ASSERT_EQ(SCENE_OK, library.Update());
  // With a 90-degree field of view and aspect 1, the factors come out at half the width and half
  // the height.
  EXPECT_NEAR(320.0f, camera->projectionScaleX, 1e-3f);
  EXPECT_NEAR(240.0f, camera->projectionScaleY, 1e-3f);
}

}  // namespace
