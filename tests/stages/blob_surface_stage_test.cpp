/*
 * Checks the blob height-field stage at two levels: first a lone Blob's influence falloff, its
 * seeded Setup and its one-step Move, then a whole BlobSurfaceStage on a GL test context. Before
 * each test the fixture resets the stage's shared memory, sets its timing and calls Init, so every
 * test starts from a fresh stage. It also saves the global reflection-texgen flag and restores it
 * in TearDown. Tests overwrite stage.blobs with still blobs, call Update to rebuild grid heights
 * and normals, and read the grid directly. Drawing tests finish by checking the GL baseline state.
 */
#include "stages/blob_surface_stage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "display/gl_extensions.h"
#include "base/random.h"
#include "support/stage_gl_test.h"

namespace {

// The float nearest 1/30: vertex 15 lands on about 0.0 and vertex 29 on about 0.4667, so indices 0
// to 29 span the sheet upward from -0.5.
constexpr float kGridStep = 0.033333335f;

// A blob that sits still at (x, y) with the stage's radius and strength.
Blob StillBlob(float x, float y) {
  Blob blob;
  blob.radiusSq = 0.12f;
  blob.strength = 1.5f;
  // Move sets x = cos(angle) x ampX and y = cos(1.21 x angle) x ampY, as MovesOneStepPerCall
  // shows, so storing the wanted position as amplitudes pins the blob there.
  blob.Amplitudes(x, y);  // Move puts it at cos(0) x amplitude
  return blob;
}

// Vertex (i, k) lies at (i x step - 0.5, k x step - 0.5).
float GridCoordinate(int index) { return static_cast<float>(index) * kGridStep - 0.5f; }

// Fixture for tests on a whole stage; each test gets its own freshly initialised BlobSurfaceStage.
class BlobSurfaceStageTest : public StageGLTest {
 protected:
  void SetUp() override {
    StageGLTest::SetUp();
    // TexgenModeFollowsTheReflectionFlag writes this global, so it is restored in TearDown to keep
    // later tests independent of it.
    savedTexgen_ = hasTexgenReflection;
    // Clears state that outlives an instance, such as the recession marker that
    // BothInstancesShareTheRecessionMarker depends on, so one test's updates cannot leak into
    // another's.
    ResetBlobSurfaceStageMemory();
    // The stage ends at 11.71 s; the texture-release test and the recession speed 10 / 11.71 both
    // rely on this length.
    stage.SetTiming(0.0f, 11.71f, 30.0f);
    stage.Init();
  }

  void TearDown() override {
    hasTexgenReflection = savedTexgen_;
    StageGLTest::TearDown();
  }

  // Every blob far away except, if `under` is given, one still under vertex (i, k).
  void PlaceBlobs(int i = -1, int k = -1) {
    // (100, 100) is far beyond the radius sqrt(0.12), about 0.35, from every vertex, so these
    // blobs add nothing to any height.
    for (Blob& blob : stage.blobs) blob = StillBlob(100.0f, 100.0f);
    if (i >= 0) stage.blobs[0] = StillBlob(GridCoordinate(i), GridCoordinate(k));
  }

  // Expects the normal of (i, k) to be (B - P) x (A - P), normalised, with A
  // = (i, k + 1) and B = (i + 1, k) at the given heights.
  void ExpectNormalFrom(int i, int k, const float heightsAB[2]) const {
    const auto& p = stage.grid[i][k].position;
    // u runs one step along i to B and v one step along k to A; on a flat sheet u = (s, 0, 0) and
    // v = (0, s, 0), so u x v = (0, 0, s^2) and the expected normal is (0, 0, 1).
    const float u[3] = {kGridStep, 0.0f, heightsAB[1] - p[2]};
    const float v[3] = {0.0f, kGridStep, heightsAB[0] - p[2]};
    float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int c = 0; c < 3; ++c) {
      // The 1e-4 tolerance allows for float rounding in the stage's own cross product and
      // normalisation.
      EXPECT_NEAR(stage.grid[i][k].normal[c], n[c] / length, 1e-4f) << "component " << c;
    }
  }

  BlobSurfaceStage stage;

 private:
  // Holds hasTexgenReflection as it was before SetUp.
  int savedTexgen_ = 0;
};

TEST(Blob, InfluenceFallsFromTheCentreToTheRadius) {
  Blob blob = StillBlob(0.0f, 0.0f);
  // Move places the blob at its amplitudes, (0, 0), so the distances below are measured from the
  // origin.
  blob.Move();
  // The nonzero cases fit strength x (1 - d^2 / radiusSq)^2; the last point has d^2 = 0.18, past
  // radiusSq 0.12, so it gets 0.
  const struct {
    float px, py;
    float influence;
  } cases[] = {
      {0.0f, 0.0f, 1.5f},
      {0.0f, std::sqrt(0.06f), 0.375f},  // half the squared radius: (1/2)^2 x 1.5
      {0.35f, 0.0f, 0.0f},               // just beyond sqrt(0.12)
      {-0.3f, -0.3f, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(blob.Influence(c.px, c.py), c.influence, 1e-5f) << c.px << ", " << c.py;
  }
}

TEST(Blob, SetupReseedsAndDrawsInAFixedOrder) {
  // Replays what Setup is expected to do with seed 777: draw one value and reseed with it, then
  // draw x, y, angle and speed in that order.
  vnt::srand(777);
  vnt::srand(static_cast<uint32_t>(vnt::rand()));
  const int x = vnt::rand(), y = vnt::rand(), angle = vnt::rand(), speed = vnt::rand();
  const int next = vnt::rand();

  // Resets the seed so Setup consumes the same sequence the lines above recorded.
  vnt::srand(777);
  Blob blob;
  blob.Setup(0.12f, 0.5f, 0.5f);
  // x % 500 keeps x in [-0.025, 0.474]; y uses the same mapping.
  EXPECT_FLOAT_EQ(blob.x, static_cast<float>(x % 500) * 0.001f - 0.025f);
  EXPECT_FLOAT_EQ(blob.y, static_cast<float>(y % 500) * 0.001f - 0.025f);
  EXPECT_FLOAT_EQ(blob.angle, static_cast<float>(angle % 30000) * 0.0001f);
  // speed lies in [0.01, about 0.0433), since 19999 x 1.6666667e-6 adds at most about 0.0333.
  EXPECT_FLOAT_EQ(blob.speed, static_cast<float>(speed % 20000) * 1.6666667e-6f + 0.01f);
  EXPECT_EQ(blob.radiusSq, 0.12f);
  EXPECT_EQ(blob.strength, 1.5f);
  EXPECT_EQ(blob.ampX, 0.5f);
  EXPECT_EQ(blob.ampY, 1.0f);
  // The next draw matching shows that Setup takes exactly these four values and no more.
  EXPECT_EQ(vnt::rand(), next);
}

TEST(Blob, MovesOneStepPerCall) {
  Blob blob;
  blob.Amplitudes(0.4f, 0.3f);
  blob.angle = 1.0f;
  blob.speed = 0.5f;
  blob.Move();
  // Move adds speed before computing the position: angle 1.0 + 0.5 = 1.5, and y uses 1.21 x 1.5 =
  // 1.815.
  EXPECT_FLOAT_EQ(blob.angle, 1.5f);
  EXPECT_FLOAT_EQ(blob.x, std::cos(1.5f) * 0.4f);
  EXPECT_FLOAT_EQ(blob.y, std::cos(1.21f * 1.5f) * 0.3f);
}

TEST_F(BlobSurfaceStageTest, InitGivesEveryBlobTheStagesRadiusAndAmplitudes) {
  for (const Blob& blob : stage.blobs) {
    EXPECT_EQ(blob.radiusSq, 0.12f);
    EXPECT_EQ(blob.ampX, 0.4f);
    EXPECT_EQ(blob.ampY, 0.4f);
  }
  EXPECT_EQ(stage.variant, 0);
  // Vertex 0 sits exactly at -0.5 because 0 x step adds nothing; vertex 29 matches GridCoordinate
  // only within float tolerance.
  EXPECT_EQ(stage.grid[0][0].position[0], -0.5f);
  EXPECT_FLOAT_EQ(stage.grid[29][3].position[0], GridCoordinate(29));
  EXPECT_FLOAT_EQ(stage.grid[29][3].position[1], GridCoordinate(3));
}

TEST_F(BlobSurfaceStageTest, TexgenModeFollowsTheReflectionFlag) {
  const struct {
    int flag;
    GLint mode;
  } cases[] = {{1, GL_REFLECTION_MAP_NV}, {0, GL_SPHERE_MAP}};
  for (const auto& c : cases) {
    hasTexgenReflection = c.flag;
    // The mode is read after Init, so Init is what picks it from the flag.
    stage.Init();
    for (GLenum coordinate : {GL_S, GL_T}) {
      GLint mode = 0;
      // Both S and T must report the chosen mode.
      glGetTexGeniv(coordinate, GL_TEXTURE_GEN_MODE, &mode);
      EXPECT_EQ(mode, c.mode) << "flag " << c.flag;
    }
  }
}

TEST_F(BlobSurfaceStageTest, HeightIsThreeTenthsUnderABlobAndZeroFarFromIt) {
  // Vertex (15, 15) sits at about (0, 0), right on the blob. Vertex (3, 27) is at (-0.4, 0.4),
  // with d^2 = 0.32. Vertex (16, 15) is one step, 1/30, away and still inside the radius.
  PlaceBlobs(15, 15);
  stage.Update(0.0f, 0);
  EXPECT_NEAR(stage.grid[15][15].position[2], 0.3f, 1e-5f);
  EXPECT_EQ(stage.grid[3][27].position[2], 0.0f);  // farther than sqrt(0.12)
  EXPECT_GT(stage.grid[16][15].position[2], 0.0f);
}

TEST_F(BlobSurfaceStageTest, FlatSheetNormalsFaceUpExceptWhereTheGridWraps) {
  // With every blob far away the sheet is flat, so only the direction of the difference vectors
  // decides each normal.
  PlaceBlobs();
  stage.Update(0.0f, 0);
  // At i = 29 or k = 29 the neighbour lies across the wrap, so that difference vector points back
  // across the sheet and the normal flips to -1; at (29, 29) both vectors flip and the normal
  // points up again.
  const struct {
    int i, k;
    float nz;
  } cases[] = {{0, 0, 1.0f}, {15, 20, 1.0f}, {29, 5, -1.0f}, {5, 29, -1.0f}, {29, 29, 1.0f}};
  for (const auto& c : cases) {
    const auto& normal = stage.grid[c.i][c.k].normal;
    EXPECT_NEAR(normal[0], 0.0f, 1e-5f) << c.i << ", " << c.k;
    EXPECT_NEAR(normal[1], 0.0f, 1e-5f) << c.i << ", " << c.k;
    EXPECT_NEAR(normal[2], c.nz, 1e-5f) << c.i << ", " << c.k;
  }
}

TEST_F(BlobSurfaceStageTest, NormalsSeeTheNextRowAndColumnAsTheyWereOneUpdateAgo) {
  PlaceBlobs();
  stage.Update(0.0f, 0);
  PlaceBlobs(15, 16);
  // The normal of (15, 15) is made before (15, 16) and (16, 15) rise, so it
  // sees them flat; one update later it sees their new heights.
  const float flat[2] = {0.0f, 0.0f};
  stage.Update(0.1f, 0);
  ExpectNormalFrom(15, 15, flat);
  // A is (15, 16), now under the blob, and B is (16, 15), one step from it; both rose during the
  // previous update.
  const float risen[2] = {stage.grid[15][16].position[2], stage.grid[16][15].position[2]};
  // Guards the second check: with A still flat, it could not tell old heights from new ones.
  ASSERT_GT(risen[0], 0.0f);
  // The blob has not moved, so this update leaves A and B at the heights captured above.
  stage.Update(0.2f, 0);
  ExpectNormalFrom(15, 15, risen);
}

TEST_F(BlobSurfaceStageTest, RecedesFromTheVariantsExactPosition) {
  // Ten units over the stage's 11.71 s length.
  const float speed = 10.0f / 11.71f;  // units per second
  // Distance holds 1.2 until the marker is set at the exact position MusicPos(10, 0), then falls
  // by speed for each second since the marker.
  const struct {
    float time;
    int32_t position;
    float distance;
  } steps[] = {
      {1.0f, MusicPos(9, 63), 1.2f},
      {2.0f, MusicPos(10, 0), 1.2f},  // the marker is set here
      {3.0f, MusicPos(10, 5), 1.2f - speed},
      {4.0f, MusicPos(11, 0), 1.2f - 2.0f * speed},
  };
  for (const auto& step : steps) {
    stage.Update(step.time, step.position);
    EXPECT_NEAR(stage.distance, step.distance, 1e-4f) << "at " << step.time << " s";
  }
}

TEST_F(BlobSurfaceStageTest, BothInstancesShareTheRecessionMarker) {
  // A second instance, never initialised, whose variant 1 sets the marker at order 49 row 0.
  BlobSurfaceStage second;
  second.variant = 1;
  second.SetTiming(0.0f, 13.0f, 30.0f);
  second.Update(5.0f, MusicPos(49, 0));  // stores 5.0
  EXPECT_NEAR(second.distance, 1.2f, 1e-6f);
  // The first instance never saw order 10 exactly, so it recedes from 5.0.
  stage.Update(6.0f, MusicPos(10, 1));
  // One second from the stored 5.0 at this stage's own speed 10 / 11.71, not at a rate from the
  // second instance's 13 s length.
  EXPECT_NEAR(stage.distance, 1.2f - 1.0f * 10.0f / 11.71f, 1e-4f);
}

TEST_F(BlobSurfaceStageTest, ReleasesItsTextureOnTheFirstUpdateAfterItsEnd) {
  stage.texture = SolidTexture(255, 255, 255);
  // An update exactly at the end time still counts as running, so the texture survives until the
  // next update.
  stage.Update(11.71f, 0);
  EXPECT_TRUE(glIsTexture(stage.texture));
  stage.Update(11.8f, 0);
  EXPECT_EQ(stage.loaded, 0);
  EXPECT_FALSE(glIsTexture(stage.texture));
}

TEST_F(BlobSurfaceStageTest, BothVariantsDrawTheSheetAndLeaveTheBaseline) {
  stage.texture = SolidTexture(255, 255, 255);
  for (int variant : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "variant " << variant);
    stage.variant = variant;
    // A positional light in front of the sheet, so the lit colour at the centre clears the
    // threshold against the black clear.
    glLightfv(GL_LIGHT0, GL_POSITION, std::array<GLfloat, 4>{10, 10, 30, 1}.data());
    glEnable(GL_LIGHT0);
    stage.Update(1.0f, 0);
    ClearTo(0, 0, 0);
    stage.Render();
    const auto centre = ReadPixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre[0] + centre[1] + centre[2], 30) << "the sheet covers the middle";
    ExpectBaselineState();
  }
}

}  // namespace
