// The scene model's lifetime: current scene, world and node lists, the hierarchy
// links AddNode makes, where AttachTrack puts tracks, and freeing.
#include <gtest/gtest.h>

#include "scene_fixtures.h"

namespace {

// Checks the Scene3DS lifetime rules through public calls. With no current scene, every call that
// needs one returns SCENE_NO_SCENE, and allocating a scene does not make it current until
// SetScene. The SceneTest fixture makes one scene current, and tests add world records and key
// nodes through it, then read the list links directly. The AddNode tests pin how a parent id is
// matched: only among nodes already added, with the last match winning, and the new child goes at
// the head of the parent's child list. The AttachTrack tests give a slot table per node kind and
// check lookup by id and replacement.
TEST(SceneLibrary, StartsWithoutCurrentSceneAndRefusesWorkWithoutOne) {
  Scene3DS library(SCENE_HIERARCHY | SCENE_NORMALS | SCENE_SLERP);
  EXPECT_EQ(nullptr, library.currentScene);
  // The test pins the OR of the three constructor flags at 11, so changing any of those flag
  // values breaks this line.
  EXPECT_EQ(11, library.flags);
  WorldNode* found = nullptr;
  EXPECT_EQ(SCENE_NO_SCENE, library.FindByName("x", &found));
  // Null arguments are passed on purpose. The missing-scene check must come before any argument
  // check, or these calls would return SCENE_NULL_ARGUMENT instead.
  EXPECT_EQ(SCENE_NO_SCENE, library.AddWorldRecord(WORLD_MESH, nullptr));
  EXPECT_EQ(SCENE_NO_SCENE, library.AddNode(NODE_OBJECT, 0, -1, nullptr, nullptr));
  EXPECT_EQ(SCENE_NO_SCENE, library.AttachTrack(TRACK_KIND_POSITION, 0, nullptr));
  EXPECT_EQ(SCENE_NO_SCENE, library.SetFrame(0));
  EXPECT_EQ(SCENE_NO_SCENE, library.Update());
  EXPECT_EQ(SCENE_NO_SCENE, library.ComputeBounds());
  EXPECT_EQ(SCENE_NO_SCENE, library.ScaleScene(2, true));
  EXPECT_EQ(SCENE_NO_SCENE, library.NormalizeExtent());
}

TEST(SceneLibrary, SetSceneRefusesNullAndKeepsTheCurrentScene) {
  Scene3DS library(0);
  SceneData* scene = nullptr;
  ASSERT_EQ(SCENE_OK, library.AllocScene(&scene));
  EXPECT_EQ(nullptr, library.currentScene);  // allocating does not make it current
  EXPECT_EQ(SCENE_OK, library.SetScene(scene));
  // Refusing null must leave the earlier scene current rather than clearing it.
  EXPECT_EQ(SCENE_NULL_ARGUMENT, library.SetScene(nullptr));
  EXPECT_EQ(scene, library.currentScene);
  // Only the SceneData object is deleted; FreeScene is not called because nothing was added to the
  // scene.
  delete scene;
}

using WorldList = SceneTest;

// The world list is doubly linked in insertion order. Head is the first record added and tail the
// last, so with two records each one points at the other.
TEST_F(WorldList, KeepsRecordsInOrderWithBothLinks) {
  SceneMesh* mesh = AddMesh("Box", 0);
  SceneCamera* camera = AddCamera("Camera01", 1);
  ASSERT_NE(nullptr, scene->worldHead);
  EXPECT_EQ(WORLD_MESH, scene->worldHead->kind);
  EXPECT_EQ(mesh, scene->worldHead->record);
  EXPECT_EQ(camera, scene->worldTail->record);
  EXPECT_EQ(scene->worldTail, scene->worldHead->next);
  EXPECT_EQ(scene->worldHead, scene->worldTail->prev);
  // WorldRecordName and WorldRecordId both read the record through its kind, here a camera.
  EXPECT_STREQ("Camera01", WorldRecordName(scene->worldTail));
  EXPECT_EQ(1, WorldRecordId(WORLD_CAMERA, camera));
}

// A nameless mesh and a material holding a copied file name run FreeWorld over a null name and a
// nested string.
TEST_F(WorldList, FreeWorldEmptiesTheListAndRefusesAnEmptyOne) {
  AddMesh(nullptr, 0);  // a dummy without a name
  AddMaterial("Wood", 1)->textureMap.fileName = CopyName("wood.jpg");
  EXPECT_EQ(SCENE_OK, library.FreeWorld(scene));
  EXPECT_EQ(nullptr, scene->worldHead);
  EXPECT_EQ(nullptr, scene->worldTail);
  // Once the list is emptied it counts as a bad argument, so freeing it again returns
  // SCENE_NULL_ARGUMENT, the same as a null scene.
  EXPECT_EQ(SCENE_NULL_ARGUMENT, library.FreeWorld(scene));
  EXPECT_EQ(SCENE_NULL_ARGUMENT, library.FreeWorld(nullptr));
}

TEST_F(WorldList, FreeSceneReleasesNodesEvenWithoutWorldRecords) {
  AddNode(NODE_OBJECT, 0, -1, nullptr);
  EXPECT_EQ(SCENE_OK, library.FreeScene(scene));
  EXPECT_EQ(nullptr, scene->nodeHead);
  // Unlike FreeWorld, a second FreeScene on the emptied scene still returns SCENE_OK. TearDown
  // relies on this because it frees the scene again.
  EXPECT_EQ(SCENE_OK, library.FreeScene(scene));
  EXPECT_EQ(SCENE_NULL_ARGUMENT, library.FreeScene(nullptr));
}

using NodeList = SceneTest;

// Children are pushed onto the front of the parent's child list. With ids 6 then 7 under 5,
// root->child is 7, 7's sibling is 6, and 6 ends the chain, while the node list keeps insertion
// order.
TEST_F(NodeList, ParentIdMakesTheNewNodeTheFirstChild) {
  KeyNode* root = AddNode(NODE_OBJECT, 5, -1, nullptr);
  KeyNode* first = AddNode(NODE_OBJECT, 6, 5, nullptr);
  KeyNode* second = AddNode(NODE_OBJECT, 7, 5, nullptr);
  EXPECT_EQ(nullptr, root->parent);
  EXPECT_EQ(root, first->parent);
  EXPECT_EQ(root, second->parent);
  EXPECT_EQ(second, root->child);
  EXPECT_EQ(first, second->sibling);
  EXPECT_EQ(nullptr, first->sibling);
  EXPECT_EQ(scene->nodeHead, root);
  EXPECT_EQ(scene->nodeTail, second);
}

// A parent id is looked up only among nodes already added, so a parent added afterwards is never
// linked back to its child.
TEST_F(NodeList, AParentThatComesLaterLeavesTheChildARoot) {
  KeyNode* child = AddNode(NODE_OBJECT, 1, 2, nullptr);
  KeyNode* later = AddNode(NODE_OBJECT, 2, -1, nullptr);
  EXPECT_EQ(nullptr, child->parent);
  EXPECT_EQ(nullptr, later->child);
}

// A node is not matched against itself, so id 3 with parent 3 stays a root with no children.
TEST_F(NodeList, ANodeNamingItselfAsParentStaysARoot) {
  KeyNode* node = AddNode(NODE_OBJECT, 3, 3, nullptr);
  EXPECT_EQ(nullptr, node->parent);
  EXPECT_EQ(nullptr, node->child);
}

// When two earlier nodes share the parent id, the child goes under the later one (b) only, and a
// gets no child.
TEST_F(NodeList, WithTwoCandidatesTheLastEarlierNodeIsTheOnlyParent) {
  KeyNode* a = AddNode(NODE_OBJECT, 4, -1, nullptr);
  KeyNode* b = AddNode(NODE_OBJECT, 4, -1, nullptr);
  KeyNode* child = AddNode(NODE_OBJECT, 9, 4, nullptr);
  EXPECT_EQ(b, child->parent);
  EXPECT_EQ(child, b->child);
  EXPECT_EQ(nullptr, a->child);
}

// One row of the slot table: a node kind, a track kind, and the slot the track must land in.
struct SlotCase {
  int nodeKind;
  int trackKind;
  int slot;  // -1: ignored
};

// Combines the scene fixture with a parameter, so each table row runs against a fresh current
// scene.
class AttachTrackSlots : public SceneTest, public ::testing::WithParamInterface<SlotCase> {};

// Every slot is checked, so a track must appear only in its expected slot. A kind the node does
// not take must leave all slots empty while AttachTrack still returns SCENE_OK.
TEST_P(AttachTrackSlots, PutTheTrackWhereTheNodeKindTakesIt) {
  const SlotCase& c = GetParam();
  KeyNode* node = AddNode(c.nodeKind, 0, -1, nullptr);
  KeyTrack* track = MakeTrack({{0, {1, 2, 3, 0}}});
  EXPECT_EQ(SCENE_OK, library.AttachTrack(c.trackKind, 0, track));
  for (int slot = 0; slot < kTrackSlots; ++slot) {
    EXPECT_EQ(slot == c.slot ? track : nullptr, node->tracks->slot[slot]) << "slot " << slot;
  }
}

// Rows cover each node kind with both accepted and refused track kinds; for example, a spot light
// takes roll in slot 2 but an omni light refuses it.
INSTANTIATE_TEST_SUITE_P(
    Table, AttachTrackSlots,
    ::testing::Values(SlotCase{NODE_CAMERA, TRACK_KIND_POSITION, 0}, SlotCase{NODE_CAMERA, TRACK_KIND_FOV, 1},
                      SlotCase{NODE_CAMERA, TRACK_KIND_ROLL, 2}, SlotCase{NODE_CAMERA, TRACK_KIND_COLOUR, -1},
                      SlotCase{NODE_CAMERA_TARGET, TRACK_KIND_POSITION, 0},
                      SlotCase{NODE_CAMERA_TARGET, TRACK_KIND_ROLL, -1},
                      SlotCase{NODE_OMNI_LIGHT, TRACK_KIND_POSITION, 0},
                      SlotCase{NODE_OMNI_LIGHT, TRACK_KIND_COLOUR, 1}, SlotCase{NODE_OMNI_LIGHT, TRACK_KIND_ROLL, -1},
                      SlotCase{NODE_SPOT_LIGHT, TRACK_KIND_COLOUR, 1}, SlotCase{NODE_SPOT_LIGHT, TRACK_KIND_ROLL, 2},
                      SlotCase{NODE_SPOT_TARGET, TRACK_KIND_POSITION, 0},
                      SlotCase{NODE_SPOT_TARGET, TRACK_KIND_COLOUR, -1},
                      SlotCase{NODE_OBJECT, TRACK_KIND_POSITION, 0}, SlotCase{NODE_OBJECT, TRACK_KIND_SCALE, 1},
                      SlotCase{NODE_OBJECT, TRACK_KIND_ROTATION, 2}, SlotCase{NODE_OBJECT, TRACK_KIND_MORPH, 3},
                      SlotCase{NODE_OBJECT, TRACK_KIND_HIDE, 4}, SlotCase{NODE_OBJECT, TRACK_KIND_FOV, -1},
                      SlotCase{NODE_AMBIENT, TRACK_KIND_COLOUR, 0}, SlotCase{NODE_AMBIENT, TRACK_KIND_POSITION, -1}));

using AttachTrack = SceneTest;

// AttachTrack takes the first node with the id, the opposite of AddNode's parent lookup, which
// takes the last one.
TEST_F(AttachTrack, FindsTheFirstNodeWithTheIdOrGives256) {
  KeyNode* first = AddNode(NODE_OBJECT, 2, -1, nullptr);
  KeyNode* second = AddNode(NODE_OBJECT, 2, -1, nullptr);
  KeyTrack* track = MakeTrack({{0, {}}});
  EXPECT_EQ(SCENE_OK, library.AttachTrack(TRACK_KIND_POSITION, 2, track));
  EXPECT_EQ(track, first->tracks->slot[SLOT_POSITION]);
  EXPECT_EQ(nullptr, second->tracks->slot[SLOT_POSITION]);
  EXPECT_EQ(SCENE_UNKNOWN_NAME, library.AttachTrack(TRACK_KIND_POSITION, 99, MakeTrack({{0, {}}})));
}

// With a current scene but an empty node list, AttachTrack reports SCENE_NO_SCENE rather than an
// unknown name.
TEST_F(AttachTrack, WithoutNodesGives9) {
  EXPECT_EQ(SCENE_NO_SCENE, library.AttachTrack(TRACK_KIND_POSITION, 0, MakeTrack({{0, {}}})));
}

// The slot holds whichever track was attached last.
TEST_F(AttachTrack, ASecondTrackOfOneKindReplacesTheFirst) {
  KeyNode* node = AddNode(NODE_OBJECT, 0, -1, nullptr);
  library.AttachTrack(TRACK_KIND_SCALE, 0, MakeTrack({{0, {}}}));
  KeyTrack* second = MakeTrack({{5, {}}});
  library.AttachTrack(TRACK_KIND_SCALE, 0, second);
  EXPECT_EQ(second, node->tracks->slot[SLOT_OBJECT_SCALE]);
}

}  // namespace
