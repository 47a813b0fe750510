/*
 * Tests the DemoStage timeline: the type and timing of its ten children, when each one runs by
 * show time or by music position, the order in which it updates, inits, frees, renders and
 * destroys them, and the GL state it leaves. Most tests swap every child for a RecordingChild that
 * takes over the real child's Stage part, so the timeline logic runs unchanged while each call is
 * logged into the shared gCalls. The GL tests draw on the StageGLTest context and read back
 * pixels, matrices and state, so every recording child leaves that state as a real stage would.
 */
#include "engine/demo_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stages/backdrop_group_stage.h"
#include "stages/blob_surface_stage.h"
#include "stages/logo_stage.h"
#include "stages/mesh_scene_stage.h"
#include "stages/overlay_group_stage.h"
#include "stages/picture_scene_stage.h"
#include "stages/polyhedron_stage.h"
#include "stages/ripple_grid_stage.h"
#include "stages/scene_tree_stage.h"
#include "support/stage_gl_test.h"

namespace {

using Slot = DemoStage::Slot;
// Every RecordingChild appends here, its destructor included, so each test clears the list right
// before the step whose calls it compares.
std::vector<std::string> gCalls;

// A child that records its calls under its slot number (1 to 10) and paints
// the whole view in its own grey level when drawn.
class RecordingChild : public Stage {
 public:
  // `number` is slot + 1 and names the child in every record; `initResult` is what Init returns,
  // so a test can make one child fail.
  RecordingChild(int number, int initResult) : number_(number), initResult_(initResult) {}
  // Logging destruction makes the order in which DemoStage destroys its children visible.
  ~RecordingChild() override { Record("~"); }
  int Init() override {
    Record("Init ");
    return initResult_;
  }
  int Free() override {
    Record("Free ");
    return 0;
  }
  // The base Update runs first, so localTime is worked out exactly as for the real child; the
  // timeline tests read only that value.
  void Update(float time, int32_t position) override {
    Stage::Update(time, position);
    Record("Update ");
  }
  void Render() override {
    Record("Render ");
    // Keeps the model-view matrix the child was drawn with, so tests can check the view the
    // timeline set up.
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView.data());
    // Lighting and texturing are off so the rectangle shows the flat grey; for child 3 that is
    // 0.3, read back as 77 (76.5 rounded).
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    const float grey = static_cast<float>(number_) / 10.0f;
    glColor3f(grey, grey, grey);
    glRectf(-2.0f, -2.0f, 2.0f, 2.0f);
    // Lighting and the depth test are switched back on, so the next child starts with them as
    // before.
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
  }
  // Logs "Looks N" and keeps the matrix, for the RenderLooksOf tests.
  void RenderEveryLook() override {
    Record("Looks ");
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView.data());
  }

  std::array<GLfloat, 16> modelView{};

 private:
  void Record(const char* call) const { gCalls.push_back(call + std::to_string(number_)); }

  int number_;
  int initResult_;
};

// Puts a recording child into every slot, with the timing the real child had.
// `failing` (1 to 10, or 0 for none) names the child whose Init returns -5.
void UseRecordingChildren(DemoStage& demo, int failing = 0) {
  for (int slot = 0; slot < DemoStage::kSlotCount; ++slot) {
    const int number = slot + 1;
    auto child = std::make_unique<RecordingChild>(number, number == failing ? -5 : 0);
    // Copies only the Stage base (start, duration, rate, trigger and the rest) from the real
    // child, so the recording child keeps its slot's timing.
    static_cast<Stage&>(*child) = *demo.children[slot];
    demo.children[slot] = std::move(child);
  }
  // Drops calls left from earlier tests, so each test starts from an empty list.
  gCalls.clear();
}

// Builds the expected log, e.g. Calls("Init ", {2, 3}) gives {"Init 2", "Init 3"}.
std::vector<std::string> Calls(const std::string& call, std::initializer_list<int> numbers) {
  std::vector<std::string> calls;
  for (int number : numbers) calls.push_back(call + std::to_string(number));
  return calls;
}

// Valid only after UseRecordingChildren has filled the slots.
const RecordingChild& Child(const DemoStage& demo, Slot slot) {
  return static_cast<const RecordingChild&>(*demo.children[slot]);
}

// The types are checked while the table is built, on the real children, because no test here swaps
// them out.
TEST(DemoStageTimeline, BuildsTheTenChildrenWithTheirTiming) {
  DemoStage demo;
  const struct {
    Slot slot;
    bool isExpectedType;
    float start;
    float duration;
    int32_t trigger;
  } table[] = {
      {DemoStage::kLogo, dynamic_cast<LogoStage*>(demo.children[0].get()) != nullptr, 0.0f, 23.5f,
       -1},
      {DemoStage::kBackdropGroup,
       dynamic_cast<BackdropGroupStage*>(demo.children[1].get()) != nullptr, 0.0f, 300.0f, -1},
      {DemoStage::kOverlayGroup,
       dynamic_cast<OverlayGroupStage*>(demo.children[2].get()) != nullptr, 0.0f, 300.0f, -1},
      {DemoStage::kRippleGrid, dynamic_cast<RippleGridStage*>(demo.children[3].get()) != nullptr,
       2.0f, 15.0f, MusicPos(22, 0)},
      {DemoStage::kFirstBlobSurface,
       dynamic_cast<BlobSurfaceStage*>(demo.children[4].get()) != nullptr, 1.0f, 11.71f,
       MusicPos(6, 0)},
      {DemoStage::kPolyhedron, dynamic_cast<PolyhedronStage*>(demo.children[5].get()) != nullptr,
       1.0f, 17.784f, MusicPos(10, 0)},
      {DemoStage::kMeshScene, dynamic_cast<MeshSceneStage*>(demo.children[6].get()) != nullptr,
       1.0f, 317.68f, MusicPos(16, 0)},
      {DemoStage::kPictureScene,
       dynamic_cast<PictureSceneStage*>(demo.children[7].get()) != nullptr, 0.0f, 50.0f,
       MusicPos(36, 0)},
      {DemoStage::kSecondBlobSurface,
       dynamic_cast<BlobSurfaceStage*>(demo.children[8].get()) != nullptr, 1.0f, 13.0f,
       MusicPos(48, 0)},
      {DemoStage::kSceneTree, dynamic_cast<SceneTreeStage*>(demo.children[9].get()) != nullptr,
       0.0f, 50.0f, MusicPos(34, 0)},
  };
  // MusicPos packs the order into the high 16 bits and the row into the low ones: MusicPos(22, 0)
  // is 0x160000, as the next test spells out.
  for (const auto& row : table) {
    SCOPED_TRACE(testing::Message() << "child " << row.slot + 1);
    const Stage& child = *demo.children[row.slot];
    EXPECT_TRUE(row.isExpectedType);
    EXPECT_EQ(child.startTime, row.start);
    EXPECT_EQ(child.duration, row.duration);
    EXPECT_EQ(child.rate, 30.0f);
    EXPECT_EQ(child.triggerPos, row.trigger);
  }
  EXPECT_EQ(static_cast<BlobSurfaceStage&>(*demo.children[DemoStage::kFirstBlobSurface]).variant,
            0);
  EXPECT_EQ(static_cast<BlobSurfaceStage&>(*demo.children[DemoStage::kSecondBlobSurface]).variant,
            1);
  // The timeline itself never ends and is not waiting for any music position.
  EXPECT_EQ(demo.duration, kForever);
  EXPECT_EQ(demo.triggerPos, -1);
}

TEST(DemoStageTimeline, AtTimeZeroOnlyLogoAndGroupsRun) {
  DemoStage demo;
  UseRecordingChildren(demo);
  demo.Update(0.0f, 0);
  for (int slot = 0; slot < DemoStage::kSlotCount; ++slot) {
    const bool runs = slot == DemoStage::kLogo || slot == DemoStage::kBackdropGroup ||
                      slot == DemoStage::kOverlayGroup;
    // A local time of -1 means not started yet: the triggered children wait for their music
    // position, even though their start times have passed.
    EXPECT_EQ(demo.children[slot]->localTime, runs ? 0.0f : -1.0f) << "child " << slot + 1;
  }
}

TEST(DemoStageTimeline, TriggeredChildrenRunTheirDurationFromTheirMusicPosition) {
  DemoStage demo;
  UseRecordingChildren(demo);
  const struct {
    float time;
    int32_t position;
    Slot slot;
    float localTime;
  } steps[] = {
      {0.0f, MusicPos(5, 0), DemoStage::kFirstBlobSurface, -1.0f},
      {7.0f, MusicPos(6, 0), DemoStage::kFirstBlobSurface, 0.0f},
      {18.71f, MusicPos(9, 0), DemoStage::kFirstBlobSurface, 11.71f},
      {18.8f, MusicPos(9, 1), DemoStage::kFirstBlobSurface, -2.0f},
      {20.0f, MusicPos(21, 63), DemoStage::kRippleGrid, -1.0f},  // its start of 2.0 s is moot
      {40.0f, MusicPos(22, 0), DemoStage::kRippleGrid, 0.0f},
      {55.0f, MusicPos(23, 0), DemoStage::kRippleGrid, 15.0f},
      {100.0f, MusicPos(48, 0), DemoStage::kSecondBlobSurface, 0.0f},
      {113.0f, MusicPos(48, 1), DemoStage::kSecondBlobSurface, 13.0f},
      {113.1f, MusicPos(48, 2), DemoStage::kSecondBlobSurface, -2.0f},
  };
  // The steps share one timeline, so each child's clock runs from the update that first reached
  // its trigger. The first blob surface reaches order 6 at 7.0 s, so its local time is 0 there. At
  // 18.71 s it is 11.71, exactly its duration and still running. At 18.8 s it reads -2, which
  // means ended.
  for (const auto& step : steps) {
    demo.Update(step.time, step.position);
    EXPECT_NEAR(demo.children[step.slot]->localTime, step.localTime, 1e-3f)
        << "child " << step.slot + 1 << " at " << step.time << " s";
  }
}

TEST(DemoStageTimeline, EachTriggeredChildStartsAtItsOwnRow) {
  const struct {
    Slot slot;
    int32_t trigger;
  } triggers[] = {
      {DemoStage::kRippleGrid, 0x160000},   {DemoStage::kFirstBlobSurface, 0x060000},
      {DemoStage::kPolyhedron, 0x0A0000},   {DemoStage::kMeshScene, 0x100000},
      {DemoStage::kPictureScene, 0x240000}, {DemoStage::kSecondBlobSurface, 0x300000},
      {DemoStage::kSceneTree, 0x220000},
  };
  for (const auto& t : triggers) {
    SCOPED_TRACE(testing::Message() << "child " << t.slot + 1);
    DemoStage demo;
    UseRecordingChildren(demo);
    // Positions compare as plain integers: one below the trigger, 0x15FFFF for the ripple grid, is
    // still before its row.
    demo.Update(1.0f, t.trigger - 1);
    EXPECT_EQ(demo.children[t.slot]->localTime, -1.0f) << "one step before its row";
    demo.Update(2.0f, t.trigger);
    EXPECT_EQ(demo.children[t.slot]->localTime, 0.0f) << "at its row";
    DemoStage passed;
    UseRecordingChildren(passed);
    // A fresh timeline whose first update is already past the row starts the child as well, so
    // reaching or passing the trigger both count.
    passed.Update(1.0f, t.trigger + 1);
    EXPECT_EQ(passed.children[t.slot]->localTime, 0.0f) << "one step past its row";
  }
}

TEST(DemoStageTimeline, LogoEndsAfterTwentyThreeAndAHalfSecondsWhateverTheMusic) {
  DemoStage demo;
  UseRecordingChildren(demo);
  // The end is inclusive: at exactly 23.5 s the logo still runs. A tenth later it has ended (-2),
  // on time alone, although the music moved on.
  demo.Update(23.5f, 0);
  EXPECT_EQ(demo.children[DemoStage::kLogo]->localTime, 23.5f);
  demo.Update(23.6f, MusicPos(1, 0));
  EXPECT_EQ(demo.children[DemoStage::kLogo]->localTime, -2.0f);
}

TEST(DemoStageTimeline, UpdatesAndFreesInOneOrderAndDestroysInAnother) {
  auto demo = std::make_unique<DemoStage>();
  UseRecordingChildren(*demo);
  demo->Update(0.0f, 0);
  // Update and Free visit the children in the same order; destruction of the whole timeline goes
  // in a different one.
  EXPECT_EQ(gCalls, Calls("Update ", {2, 3, 1, 5, 9, 6, 7, 8, 4, 10}));
  gCalls.clear();
  EXPECT_EQ(demo->Free(), 0);
  EXPECT_EQ(gCalls, Calls("Free ", {2, 3, 1, 5, 9, 6, 7, 8, 4, 10}));
  gCalls.clear();
  demo.reset();
  EXPECT_EQ(gCalls, Calls("~", {10, 8, 6, 7, 5, 9, 1, 4, 3, 2}));
}

TEST(DemoStageTimeline, ChildrenSeeNothingWhileTheTimelineItselfIsNotRunning) {
  DemoStage demo;
  UseRecordingChildren(demo);
  // A start of 1.0 s means that at 0.5 s the timeline's own scene time is negative, so no child
  // gets Update or Render.
  demo.SetTiming(1.0f, kForever, 30.0f);
  demo.Update(0.5f, 0);
  demo.Render();
  EXPECT_LT(demo.sceneTime, 0.0f);
  EXPECT_TRUE(gCalls.empty());
}

class DemoStageGLTest : public StageGLTest {};

TEST_F(DemoStageGLTest, InitSetsTheSharedLightingAndFogThenInitsTheChildren) {
  DemoStage demo;
  UseRecordingChildren(demo);
  // The projection matrix is made current first, to show that Init itself switches to the
  // model-view matrix.
  glMatrixMode(GL_PROJECTION);
  EXPECT_EQ(demo.Init(), 0);
  // Init visits child 8 before 6 and 7, unlike the update order.
  EXPECT_EQ(gCalls, Calls("Init ", {2, 3, 1, 5, 9, 8, 6, 7, 4, 10}));

  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  const auto identity = ReadMatrix(GL_MODELVIEW_MATRIX);
  // Indices 0, 5, 10 and 15 are the diagonal of the 4 x 4 matrix, so this checks for the identity.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(identity[i], i % 5 == 0 ? 1.0f : 0.0f) << i;

  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  // Fog parameters are set below while fog itself stays disabled.
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  GLint localViewer = 0, fogMode = 0;
  glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &localViewer);
  glGetIntegerv(GL_FOG_MODE, &fogMode);
  EXPECT_EQ(localViewer, 1);
  EXPECT_EQ(fogMode, GL_EXP2);
  GLfloat density = 0.0f;
  glGetFloatv(GL_FOG_DENSITY, &density);
  EXPECT_FLOAT_EQ(density, 0.4f);
  const struct {
    GLenum name;
    std::array<GLfloat, 4> value;
  } lights[] = {
      {GL_POSITION, {10.0f, 10.0f, 30.0f, 1.0f}},  // eye coordinates: the identity was loaded
      {GL_DIFFUSE, {1.0f, 1.0f, 1.0f, 1.0f}},
      {GL_SPECULAR, {1.0f, 1.0f, 1.0f, 1.0f}},
  };
  for (const auto& light : lights) {
    std::array<GLfloat, 4> value{};
    glGetLightfv(GL_LIGHT0, light.name, value.data());
    EXPECT_EQ(value, light.value) << "light parameter 0x" << std::hex << light.name;
  }
  std::array<GLfloat, 4> ambient{};
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
  for (GLfloat c : ambient) EXPECT_FLOAT_EQ(c, 0.01f);
}

TEST_F(DemoStageGLTest, AFailingChildStopsInitWithItsCode) {
  DemoStage demo;
  UseRecordingChildren(demo, 6);
  EXPECT_EQ(demo.Init(), -5);
  // Child 6 returns -5: Init stops there and returns that code, and children 7, 4 and 10 are never
  // initialised.
  EXPECT_EQ(gCalls, Calls("Init ", {2, 3, 1, 5, 9, 8, 6}));
}

// Each recording child paints the view in its own grey, so the last one drawn
// is what remains: the overlay group, child 3.
TEST_F(DemoStageGLTest, RendersBackLayerFirstAndTheOverlayGroupOnTop) {
  DemoStage demo;
  UseRecordingChildren(demo);
  demo.Update(0.0f, 0);
  gCalls.clear();
  demo.Render();
  // Child 3 is drawn last and covers the others, which gives the grey of 77 at the centre.
  EXPECT_EQ(gCalls, Calls("Render ", {1, 2, 5, 6, 7, 8, 4, 10, 9, 3}));
  ExpectPixel(kWidth / 2, kHeight / 2, {77, 77, 77});
}

TEST_F(DemoStageGLTest, RenderClearsOnlyDepthAndSetsTheFogAndClearColours) {
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  // A clear depth of 0.25 marks the buffer, so any depth clear done by Render shows up as 1.0.
  glClearDepth(0.25);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glClearDepth(1.0);
  DemoStage empty;  // layers that draw nothing
  for (auto& child : empty.children) child = std::make_unique<Stage>();
  empty.Update(0.0f, 0);
  empty.Render();
  // The colour buffer keeps its blue, so Render clears depth only, with a clear depth of 1.0.
  ExpectPixel(kWidth / 2, kHeight / 2, {0, 0, 255});  // colour untouched
  GLfloat depth = 0.0f;
  glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_EQ(depth, 1.0f);
  std::array<GLfloat, 4> fogColour{}, clearColour{};
  glGetFloatv(GL_FOG_COLOR, fogColour.data());
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour.data());
  EXPECT_EQ(fogColour, (std::array<GLfloat, 4>{0, 0, 0, 1}));
  EXPECT_EQ(clearColour, (std::array<GLfloat, 4>{0, 0, 0, 0}));
}

TEST_F(DemoStageGLTest, ChildrenDrawInTheStandardView) {
  DemoStage demo;
  UseRecordingChildren(demo);
  demo.Update(0.0f, 0);
  glMatrixMode(GL_MODELVIEW);
  // Leaves a stale translation, so the check shows that Render loads its view instead of
  // multiplying onto the old one.
  glTranslatef(5.0f, 5.0f, 5.0f);  // whatever the last frame left
  demo.Render();
  const auto& seen = Child(demo, DemoStage::kLogo).modelView;
  // Column-major: the identity with a z translation of -2 in element 14.
  const std::array<GLfloat, 16> lookAt = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -2, 1};
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(seen[i], lookAt[i]) << i;
}

// The orders where the triggered children first show, from the show's timeline
// (child numbers as slot + 1): each child's looks are drawn for its own order.
TEST_F(DemoStageGLTest, DrawsTheLooksOfTheChildrenTriggeredInTheOrderAsked) {
  const struct {
    int order;
    std::vector<std::string> looks;
  } cases[] = {
      {3, {}},
      {6, Calls("Looks ", {5})},   // first blob surface
      {10, Calls("Looks ", {6})},  // polyhedron
      {16, Calls("Looks ", {7})},  // mesh scene
      {22, Calls("Looks ", {4})},  // ripple grid
      {34, Calls("Looks ", {10})}, // scene tree
      {36, Calls("Looks ", {8})},  // picture scene
      {48, Calls("Looks ", {9})},  // second blob surface
      {49, {}},
  };
  for (const auto& c : cases) {
    DemoStage demo;
    UseRecordingChildren(demo);
    // Each timeline stands at row 32 of the order before, so no child has reached its trigger.
    // RenderLooksOf still draws the looks of the child triggered at the order asked. Orders 3 and
    // 49 trigger no child.
    demo.Update(0.0f, MusicPos(c.order - 1, 32));
    gCalls.clear();
    demo.RenderLooksOf(c.order);
    EXPECT_EQ(gCalls, c.looks) << "order " << c.order;
  }
}

TEST_F(DemoStageGLTest, DrawsTheLooksInTheStandardViewAndNothingBeforeItRuns) {
  DemoStage demo;
  UseRecordingChildren(demo);
  // The timeline starts at 1.0 s, so at 0.5 s it is not running and draws no looks.
  demo.startTime = 1.0f;
  demo.Update(0.5f, MusicPos(9, 32));
  gCalls.clear();
  demo.RenderLooksOf(10);
  EXPECT_TRUE(gCalls.empty()) << "the timeline has not started";

  // At 1.0 s the timeline runs, and the polyhedron's looks for order 10 are drawn in the same view
  // that Render uses.
  demo.Update(1.0f, MusicPos(9, 33));
  gCalls.clear();
  glMatrixMode(GL_MODELVIEW);
  glTranslatef(5.0f, 5.0f, 5.0f);  // whatever the last frame left
  demo.RenderLooksOf(10);
  ASSERT_EQ(gCalls, Calls("Looks ", {6}));
  const auto& seen = Child(demo, DemoStage::kPolyhedron).modelView;
  const std::array<GLfloat, 16> lookAt = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -2, 1};
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(seen[i], lookAt[i]) << i;
}

}  // namespace
