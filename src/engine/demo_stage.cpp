// DemoStage: the children's timing table, the shared lighting and fog, and the
// fixed orders in which the children are initialised, updated, drawn, freed and
// destroyed.
#include "engine/demo_stage.h"

#include "gfx/view.h"
#include "platform/gl.h"
#include "stages/backdrop_group_stage.h"
#include "stages/blob_surface_stage.h"
#include "stages/logo_stage.h"
#include "stages/mesh_scene_stage.h"
#include "stages/overlay_group_stage.h"
#include "stages/picture_scene_stage.h"
#include "stages/polyhedron_stage.h"
#include "stages/ripple_grid_stage.h"
#include "stages/scene_tree_stage.h"

namespace {

using Slot = DemoStage::Slot;
using Order = std::array<Slot, DemoStage::kSlotCount>;

constexpr float kChildRate = 30.0f;
constexpr int32_t kNoTrigger = -1;

// When each child runs: from `start` for `duration` seconds of the demo clock,
// or, with a trigger, for `duration` seconds from the moment the music reaches it.
struct ChildTiming {
  float start;
  float duration;
  int32_t trigger;
};
constexpr ChildTiming kTimings[DemoStage::kSlotCount] = {
    {0.0f, 23.5f, kNoTrigger},          // logo
    {0.0f, 300.0f, kNoTrigger},         // backdrop group
    {0.0f, 300.0f, kNoTrigger},         // overlay group
    {2.0f, 15.0f, MusicPos(22, 0)},     // ripple grid
    {1.0f, 11.71f, MusicPos(6, 0)},     // first blob surface
    {1.0f, 17.784f, MusicPos(10, 0)},   // polyhedron
    {1.0f, 317.68f, MusicPos(16, 0)},   // mesh scene
    {0.0f, 50.0f, MusicPos(36, 0)},     // picture scene
    {1.0f, 13.0f, MusicPos(48, 0)},     // second blob surface
    {0.0f, 50.0f, MusicPos(34, 0)},     // scene tree
};

constexpr Order kInitOrder = {
    DemoStage::kBackdropGroup,     DemoStage::kOverlayGroup,      DemoStage::kLogo,
    DemoStage::kFirstBlobSurface,  DemoStage::kSecondBlobSurface, DemoStage::kPictureScene,
    DemoStage::kPolyhedron,        DemoStage::kMeshScene,         DemoStage::kRippleGrid,
    DemoStage::kSceneTree};
// Updates and Free share one order.
constexpr Order kUpdateOrder = {
    DemoStage::kBackdropGroup,     DemoStage::kOverlayGroup,      DemoStage::kLogo,
    DemoStage::kFirstBlobSurface,  DemoStage::kSecondBlobSurface, DemoStage::kPolyhedron,
    DemoStage::kMeshScene,         DemoStage::kPictureScene,      DemoStage::kRippleGrid,
    DemoStage::kSceneTree};
// Back to front: the logo first, the overlay group (pictures, flash, text,
// credits) last, on top of everything.
constexpr Order kRenderOrder = {
    DemoStage::kLogo,              DemoStage::kBackdropGroup,     DemoStage::kFirstBlobSurface,
    DemoStage::kPolyhedron,        DemoStage::kMeshScene,         DemoStage::kPictureScene,
    DemoStage::kRippleGrid,        DemoStage::kSceneTree,         DemoStage::kSecondBlobSurface,
    DemoStage::kOverlayGroup};
constexpr Order kDestroyOrder = {
    DemoStage::kSceneTree,         DemoStage::kPictureScene,      DemoStage::kPolyhedron,
    DemoStage::kMeshScene,         DemoStage::kFirstBlobSurface,  DemoStage::kSecondBlobSurface,
    DemoStage::kLogo,              DemoStage::kRippleGrid,        DemoStage::kOverlayGroup,
    DemoStage::kBackdropGroup};

// Lighting shared by every lit effect: one white light above, right and in
// front of the viewer, almost no ambient light.
constexpr GLfloat kAmbient[4] = {0.01f, 0.01f, 0.01f, 0.01f};
constexpr GLfloat kLightPosition[4] = {10.0f, 10.0f, 30.0f, 1.0f};
constexpr GLfloat kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr GLfloat kFogDensity = 0.4f;
constexpr GLfloat kFogColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};

void SetSharedLightingAndFog() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();  // the light's position is given in eye coordinates
  glEnable(GL_LIGHTING);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kAmbient);
  glLightfv(GL_LIGHT0, GL_POSITION, kLightPosition);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, kWhite);
  glLightfv(GL_LIGHT0, GL_SPECULAR, kWhite);
  glEnable(GL_LIGHT0);
  // Stages that want fog switch it on themselves.
  glFogi(GL_FOG_MODE, GL_EXP2);
  glFogf(GL_FOG_DENSITY, kFogDensity);
  glDisable(GL_FOG);
}

// The view every layer starts from. The engine leaves the model-view matrix
// current.
void SetStandardView() {
  glLoadIdentity();
  LookAt(0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
}

// The children as stage pointers, in `order`.
std::array<Stage*, DemoStage::kSlotCount> InOrder(
    const std::array<std::unique_ptr<Stage>, DemoStage::kSlotCount>& children,
    const Order& order) {
  std::array<Stage*, DemoStage::kSlotCount> stages{};
  for (size_t i = 0; i < order.size(); ++i) stages[i] = children[order[i]].get();
  return stages;
}

}  // namespace

DemoStage::DemoStage() {
  const auto place = [this](Slot slot, std::unique_ptr<Stage> child) {
    const ChildTiming& timing = kTimings[slot];
    child->SetTiming(timing.start, timing.duration, kChildRate);
    if (timing.trigger != kNoTrigger) child->triggerPos = timing.trigger;
    children[slot] = std::move(child);
  };
  place(kLogo, std::make_unique<LogoStage>());
  place(kBackdropGroup, std::make_unique<BackdropGroupStage>());
  place(kOverlayGroup, std::make_unique<OverlayGroupStage>());
  place(kRippleGrid, std::make_unique<RippleGridStage>());
  place(kFirstBlobSurface, std::make_unique<BlobSurfaceStage>());
  place(kPolyhedron, std::make_unique<PolyhedronStage>());
  place(kMeshScene, std::make_unique<MeshSceneStage>());
  place(kPictureScene, std::make_unique<PictureSceneStage>());
  place(kSecondBlobSurface, std::make_unique<BlobSurfaceStage>());
  static_cast<BlobSurfaceStage&>(*children[kSecondBlobSurface]).variant = 1;  // fogged, bluish
  place(kSceneTree, std::make_unique<SceneTreeStage>());
}

DemoStage::~DemoStage() {
  for (Slot slot : kDestroyOrder) children[slot].reset();
}

int DemoStage::Init() {
  SetSharedLightingAndFog();
  return CallUntilFailure(InOrder(children, kInitOrder), &Stage::Init);
}

int DemoStage::Free() { return CallUntilFailure(InOrder(children, kUpdateOrder), &Stage::Free); }

void DemoStage::ReleaseGLObjects() {
  for (const auto& child : children) child->ReleaseGLObjects();
}

void DemoStage::Update(float time, int32_t position) {
  Stage::Update(time, position);
  sceneTime = scaledTime;
  if (sceneTime < 0.0f) return;
  for (Stage* child : InOrder(children, kUpdateOrder)) child->Update(time, position);
}

void DemoStage::Render() {
  if (sceneTime < 0.0f) return;
  glFogfv(GL_FOG_COLOR, kFogColour);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  // Depth only: the colour buffer keeps what earlier frames left, and the
  // layers paint over it.
  glClear(GL_DEPTH_BUFFER_BIT);
  SetStandardView();
  for (Stage* child : InOrder(children, kRenderOrder)) child->Render();
}

void DemoStage::RenderLooksOf(int order) {
  if (sceneTime < 0.0f) return;
  SetStandardView();
  for (Stage* child : InOrder(children, kRenderOrder)) child->RenderLooksOf(order);
}
