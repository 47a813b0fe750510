// The .3ds reader on well-formed files: records and their fields, axis conversion,
// object matrices and pivots, materials, keyframer nodes and tracks, the pose at
// frame 0, the version and extension rules.
#include "scene3ds/reader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "expect_vec_near.h"
#include "scene3ds/keyframer.h"
#include "scene_files.h"
#include "writers/xda_writer.h"

namespace {

using namespace chunk3ds;

// Shared bound for the quaternion components, the morph blend and the length of a face normal,
// where float rounding keeps exact equality out of reach.
constexpr float kTolerance = 1e-5f;

// A scene of one mesh with these points and one face, and an object node for it.
Scene3dsFile OneMesh(std::vector<Point3ds> points, std::vector<float> matrix = {}) {
  // The single face {0, 1, 2} needs at least three points. The node carries the mesh's name, which
  // is what ties the keyframer node to the mesh.
  Scene3dsFile file;
  Mesh3ds mesh{.name = "M", .points = std::move(points), .faces = {{0, 1, 2}}};
  mesh.matrix = std::move(matrix);
  file.objects = {mesh};
  file.nodes = {Node3ds{.name = "M"}};
  return file;
}

using Reader = SceneFileTest;

// Records come back in file order: materials, then objects, then the records made from keyframer
// nodes. File records number from 0 (here 0 to 6). The ambient and dummy records get 1024 plus
// their node id, so node 4 gives 1028 and node 5 gives 1029.
TEST_F(Reader, LoadsEveryRecordInFileOrderWithWorldIds) {
  ASSERT_EQ(SCENE_OK, Load(SampleScene()));
  // The ninth entry is null because the loop skips the dummy's name, which is checked against
  // worldTail after the loop.
  const char* names[] = {"Wood", "Metal", "Box01", "Lid", "Camera01", "Omni01", "Spot01", "$AMBIENT$", nullptr};
  const int kinds[] = {WORLD_MATERIAL, WORLD_MATERIAL, WORLD_MESH,  WORLD_MESH,   WORLD_CAMERA,
                       WORLD_LIGHT,    WORLD_LIGHT,    WORLD_AMBIENT, WORLD_MESH};
  const int ids[] = {0, 1, 2, 3, 4, 5, 6, 1028, 1029};
  int i = 0;
  for (WorldNode* node = scene->worldHead; node != nullptr; node = node->next, ++i) {
    ASSERT_LT(i, 9);
    EXPECT_EQ(kinds[i], node->kind) << i;
    EXPECT_EQ(ids[i], WorldRecordId(node->kind, node->record)) << i;
    if (i < 8) {
      EXPECT_STREQ(names[i], WorldRecordName(node)) << i;
    }
  }
  EXPECT_EQ(9, i);
  // The dummy took its name from the instance name after its header.
  EXPECT_STREQ("Group", WorldRecordName(scene->worldTail));
}

// A file point (x, y, z) becomes (x, z, -y), so (1, 2, 3) gives (1, 3, -2). The bounds are taken
// after the conversion: the z values 0, -2 and -5 give a minimum of -5 and a maximum of 0.
TEST_F(Reader, TurnsFileAxesIntoYUp) {
  ASSERT_EQ(SCENE_OK, Load(OneMesh({{1, 2, 3}, {0, 0, 0}, {4, 5, 6}})));
  auto* mesh = Find<SceneMesh>("M", WORLD_MESH);
  ASSERT_NE(nullptr, mesh);
  ExpectVecNear({1, 3, -2}, mesh->vertices[0].position);
  ExpectVecNear({4, 6, -5}, mesh->vertices[2].position);
  ExpectVecNear({0, 0, -5}, mesh->boundsMin);
  ExpectVecNear({4, 6, 0}, mesh->boundsMax);
}

// The matrix is three axes followed by an origin. A vertex is moved by the origin, then projected
// on each axis, then converted. For example (0, 2, 5) becomes (0, 2, 0) after the origin, projects
// to (2, 0, 0) on the axes, and stays (2, 0, 0) once converted.
TEST_F(Reader, MeshMatrixMovesVerticesIntoTheObjectsFrame) {
  // The object's x axis is the file's y, its y the file's -x, its origin (0, 0, 5).
  const std::vector<float> frame = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 5};
  ASSERT_EQ(SCENE_OK, Load(OneMesh({{0, 2, 5}, {0, 0, 8}, {-1, 0, 5}}, frame)));
  auto* mesh = Find<SceneMesh>("M", WORLD_MESH);
  ExpectVecNear({2, 0, 0}, mesh->vertices[0].position);   // 2 along x
  ExpectVecNear({0, 3, 0}, mesh->vertices[1].position);   // 3 along z, which is up
  ExpectVecNear({0, 0, -1}, mesh->vertices[2].position);  // 1 along y, which points away
}

// (14, 0, 0) less the origin (10, 0, 0) is (4, 0, 0). Its dot with (2, 0, 0) is 8, and 8 divided
// by the squared length 4 gives 2. Dividing by the plain length would give 4.
TEST_F(Reader, MeshMatrixDividesByTheSquaredAxisLengths) {
  const std::vector<float> frame = {2, 0, 0, 0, 2, 0, 0, 0, 2, 10, 0, 0};
  ASSERT_EQ(SCENE_OK, Load(OneMesh({{14, 0, 0}, {10, 0, 2}, {10, 0, 0}}, frame)));
  auto* mesh = Find<SceneMesh>("M", WORLD_MESH);
  ExpectVecNear({2, 0, 0}, mesh->vertices[0].position);
  ExpectVecNear({0, 1, 0}, mesh->vertices[1].position);
}

// The pivot (0, 0, 5) converts to (0, 5, 0). Lid has no mesh matrix, so its vertices are only
// converted and shifted: (1, 0, 5) goes to (1, 5, 0) and then to (1, 0, 0).
TEST_F(Reader, PivotIsConvertedAndSubtractedFromTheVertices) {
  ASSERT_EQ(SCENE_OK, Load(SampleScene()));
  auto* lid = Find<SceneMesh>("Lid", WORLD_MESH);
  ExpectVecNear({0, 5, 0}, lid->pivot);
  ExpectVecNear({0, 0, 0}, lid->vertices[0].position);
  ExpectVecNear({1, 0, 0}, lid->vertices[1].position);
}

// Face flags 0x8 | 0x7 come back as wrap flags 1 and 0x10 as 2, so the low bits 0x7 are dropped.
// Each face's vertex pointers point into the mesh's own vertex array.
TEST_F(Reader, FacesKeepIndicesWrapFlagsMaterialsAndTextureCoordinates) {
  ASSERT_EQ(SCENE_OK, Load(SampleScene()));
  auto* box = Find<SceneMesh>("Box01", WORLD_MESH);
  auto* wood = Find<SceneMaterial>("Wood", WORLD_MATERIAL);
  auto* metal = Find<SceneMaterial>("Metal", WORLD_MATERIAL);
  ASSERT_EQ(4, box->vertexCount);
  ASSERT_EQ(2, box->faceCount);
  const SceneFace& first = box->faces[0];
  EXPECT_EQ(0, first.index[0]);
  EXPECT_EQ(2, first.index[2]);
  EXPECT_EQ(&box->vertices[2], first.vertex[2]);
  EXPECT_EQ(1, first.wrapFlags);
  EXPECT_EQ(2, box->faces[1].wrapFlags);
  EXPECT_EQ(wood, first.material);
  EXPECT_EQ(wood->id, first.materialId);
  EXPECT_EQ(metal, box->faces[1].material);
  EXPECT_FLOAT_EQ(1.0f, box->vertices[2].u);
  EXPECT_FLOAT_EQ(1.0f, box->vertices[2].v);
  EXPECT_FLOAT_EQ(1.0f, box->vertices[3].v);
}

// Wood's colours are written as bytes, so 0.5 arrives as 128/255. Its percentages 40 and 25 arrive
// as 0.4 and 0.25. Metal's colours are floats and come back exactly.
TEST_F(Reader, MaterialsTakeValuesByTheirContainer) {
  ASSERT_EQ(SCENE_OK, Load(SampleScene()));
  auto* wood = Find<SceneMaterial>("Wood", WORLD_MATERIAL);
  ASSERT_NE(nullptr, wood);
  EXPECT_STREQ("wood1.jpg", wood->textureMap.fileName);
  EXPECT_STREQ("bump.jpg", wood->bumpMap.fileName);
  EXPECT_STREQ("sky.jpg", wood->reflectionMap.fileName);
  EXPECT_FLOAT_EQ(2.0f, wood->textureMap.uScale);
  EXPECT_FLOAT_EQ(1.0f, wood->textureMap.vScale);
  ExpectVecNear({1, 128 / 255.0f, 0}, wood->diffuse);
  EXPECT_FLOAT_EQ(0.4f, wood->shininess);
  EXPECT_FLOAT_EQ(0.25f, wood->transparency);
  EXPECT_EQ(MATERIAL_TWO_SIDED, wood->flags);
  EXPECT_EQ(3, wood->shading);

  auto* metal = Find<SceneMaterial>("Metal", WORLD_MATERIAL);
  ExpectVecNear({0.25f, 0.5f, 1}, metal->specular);
  EXPECT_EQ(MATERIAL_WIRE | MATERIAL_ADDITIVE | MATERIAL_DECAL, metal->flags);
  EXPECT_EQ(2, metal->shading);
  // A material without a texture map leaves its file name null, not empty.
  EXPECT_EQ(nullptr, metal->textureMap.fileName);
}

// Positions are converted with the axis rule: Omni01's (1, 2, 3) gives (1, 3, -2) and Spot01's (0,
// 0, 10) gives (0, 10, 0). Colours are copied without any axis change.
TEST_F(Reader, CamerasAndLightsAreConverted) {
  ASSERT_EQ(SCENE_OK, Load(SampleScene()));
  auto* omni = Find<SceneLight>("Omni01", WORLD_LIGHT);
  EXPECT_EQ(LIGHT_OMNI, omni->lightKind);
  ExpectVecNear({1, 3, -2}, omni->position);
  ExpectVecNear({1, 0.5f, 0.25f}, omni->colour);
  auto* spot = Find<SceneLight>("Spot01", WORLD_LIGHT);
  EXPECT_EQ(LIGHT_SPOT, spot->lightKind);
  ExpectVecNear({0, 10, 0}, spot->position);
  ExpectVecNear({0, 0, 0}, spot->target);
  EXPECT_FLOAT_EQ(20.0f, spot->hotspot);
  EXPECT_FLOAT_EQ(40.0f, spot->falloff);
}

struct LensCase {
  float lens, fov;
};

class Lenses : public ::testing::TestWithParam<LensCase> {};

// The table holds the stock lenses. Any other lens gives 15 / lens * 160: 42 gives about 57.14,
// and 100 gives 24.
TEST_P(Lenses, StockLensesByTableOthersByFormula) { EXPECT_NEAR(GetParam().fov, LensToFov(GetParam().lens), 1e-4f); }

INSTANTIATE_TEST_SUITE_P(Table, Lenses,
                         ::testing::Values(LensCase{15, 115}, LensCase{20, 94.28571f}, LensCase{24, 84},
                                           LensCase{28, 76.36364f}, LensCase{35, 63}, LensCase{50, 46},
                                           LensCase{85, 28}, LensCase{135, 18}, LensCase{200, 12},
                                           LensCase{42, 15.0f / 42 * 160}, LensCase{100, 24}));

// The pose at frame 0 uses each track's first key. The camera's key (0, -10, 0) becomes (0, 0,
// 10). The view matrix puts the target at the origin 10 units along +z.
TEST_F(Reader, ReadsTheSegmentAndPosesFrameZero) {
  ASSERT_EQ(SCENE_OK, Load(SampleScene()));
  EXPECT_EQ(0.0f, scene->frameStart);
  EXPECT_EQ(100.0f, scene->frameEnd);
  EXPECT_EQ(0.0f, scene->currentFrame);
  auto* box = Find<SceneMesh>("Box01", WORLD_MESH);
  ExpectVecNear({1, 3, -2}, box->position);
  ExpectVecNear({1, 3, 2}, box->scale);  // scale keys are stored (x, z, y)
  auto* camera = Find<SceneCamera>("Camera01", WORLD_CAMERA);
  ExpectVecNear({0, 0, 10}, camera->position);
  EXPECT_FLOAT_EQ(60.0f, camera->fieldOfView);
  EXPECT_FLOAT_EQ(5.0f, camera->roll);
  ExpectVecNear({0, 0, 10}, Transform(camera->viewMatrix, camera->target));
  auto* ambient = Find<SceneAmbient>("$AMBIENT$", WORLD_AMBIENT);
  ExpectVecNear({0.1f, 0.2f, 0.3f}, ambient->colour);
}

// Node ids equal the file's node ids, 0 to 6, in file order. Lid's parentObjectId is the dummy's
// world id, 1024 + 5. A root node gives -1.
TEST_F(Reader, BuildsNodesWithKindsIdsParentsAndTracks) {
  ASSERT_EQ(SCENE_OK, Load(SampleScene()));
  const int kinds[] = {NODE_OBJECT, NODE_CAMERA, NODE_CAMERA_TARGET, NODE_OMNI_LIGHT,
                       NODE_AMBIENT, NODE_OBJECT, NODE_OBJECT};
  int i = 0;
  for (KeyNode* node = scene->nodeHead; node != nullptr; node = node->next, ++i) {
    EXPECT_EQ(kinds[i], node->kind) << i;
    EXPECT_EQ(i, node->id);
  }
  KeyNode* lid = NodeWithId(6);
  EXPECT_EQ(NodeWithId(5), lid->parent);
  EXPECT_EQ(lid, NodeWithId(5)->child);
  EXPECT_EQ(1029, Find<SceneMesh>("Lid", WORLD_MESH)->parentObjectId);
  EXPECT_EQ(-1, Find<SceneMesh>("Box01", WORLD_MESH)->parentObjectId);
  KeyNode* camera = NodeWithId(1);
  EXPECT_NE(nullptr, camera->tracks->slot[SLOT_POSITION]);
  EXPECT_NE(nullptr, camera->tracks->slot[SLOT_CAMERA_FOV]);
  EXPECT_NE(nullptr, camera->tracks->slot[SLOT_CAMERA_ROLL]);
  // Box01's position keys sit at frames 0 and 50, so the track holds two keys and its period is
  // 50.
  EXPECT_EQ(2, NodeWithId(0)->tracks->slot[SLOT_POSITION]->keyCount);
  EXPECT_EQ(50.0f, NodeWithId(0)->tracks->slot[SLOT_POSITION]->period);
}

// The dummy is a mesh record with the MESH_DUMMY flag and no vertex array. The group's key (0, 0,
// 1) converts to (0, 1, 0) and Lid's key (0, 0, 5) to (0, 5, 0). With identity rotations and unit
// scales, only the two moves add up.
TEST_F(Reader, DummyAndHierarchyPlaceTheChild) {
  ASSERT_EQ(SCENE_OK, Load(SampleScene()));
  auto* group = Find<SceneMesh>("Group", WORLD_MESH);
  ASSERT_NE(nullptr, group);
  EXPECT_EQ(MESH_DUMMY, group->flags);
  EXPECT_EQ(nullptr, group->vertices);
  auto* lid = Find<SceneMesh>("Lid", WORLD_MESH);
  ExpectVecNear({0, 6, 0}, Transform(lid->matrix, {0, 0, 0}));  // 5 up, plus the group's 1
}

// A node without an id takes the previous id plus one, so 7 is followed by 8 and then 9. A dummy
// without an instance name keeps a null name. Its world id is 7 + 1024 = 1031.
TEST_F(Reader, NodesWithoutNodeIdCountOnFromTheLastId) {
  Scene3dsFile file = OneMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  file.nodes = {Node3ds{.nodeId = 7, .name = "$$$DUMMY"}, Node3ds{.name = "M", .parent = 7},
                Node3ds{.tag = AMBIENT_NODE_TAG, .name = "$AMBIENT$"}};
  ASSERT_EQ(SCENE_OK, Load(file));
  EXPECT_EQ(7, scene->nodeHead->id);
  EXPECT_EQ(8, scene->nodeHead->next->id);
  EXPECT_EQ(9, scene->nodeTail->id);
  EXPECT_EQ(scene->nodeHead, scene->nodeHead->next->parent);
  auto* dummy = static_cast<SceneMesh*>(scene->nodeHead->object);
  EXPECT_EQ(nullptr, dummy->name);  // no instance name
  EXPECT_EQ(7 + 1024, dummy->id);
  EXPECT_EQ(9 + 1024, Find<SceneAmbient>("$AMBIENT$", WORLD_AMBIENT)->id);
  EXPECT_EQ(dummy->id, Find<SceneMesh>("M", WORLD_MESH)->parentObjectId);
}

// The parent reference is resolved only against nodes read earlier. Node 2 comes after node 1, so
// M stays a root and the dummy gets no child.
TEST_F(Reader, AParentThatComesLaterStaysAwayAndTheChildIsARoot) {
  Scene3dsFile file = OneMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  file.nodes = {Node3ds{.nodeId = 1, .name = "M", .parent = 2}, Node3ds{.nodeId = 2, .name = "$$$DUMMY"}};
  ASSERT_EQ(SCENE_OK, Load(file));
  EXPECT_EQ(nullptr, scene->nodeHead->parent);
  EXPECT_EQ(nullptr, scene->nodeTail->child);
}

// This flag sets MESH_KEYFRAMER_HIDDEN, which is a separate flag from MESH_HIDDEN, the flag the
// hide track drives.
TEST_F(Reader, NodeHeaderFlagHidesTheMeshInTheKeyframer) {
  Scene3dsFile file = OneMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  file.nodes[0].flags1 = kNodeHiddenFlag;
  ASSERT_EQ(SCENE_OK, Load(file));
  EXPECT_EQ(MESH_KEYFRAMER_HIDDEN, Find<SceneMesh>("M", WORLD_MESH)->flags);
}

struct ModeCase {
  uint16_t flags;
  int mode;
};

class TrackModes : public SceneFileTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(TrackModes, ComeFromTheTrackHeaderFlags) {
  Scene3dsFile file = OneMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  file.nodes[0].tracks = {{POS_TRACK_TAG, {.flags = GetParam().flags, .keys = {Key3ds::Vector(0, 0, 0, 0)}}}};
  ASSERT_EQ(SCENE_OK, Load(file));
  EXPECT_EQ(GetParam().mode, scene->nodeHead->tracks->slot[SLOT_POSITION]->mode);
}

// Only the low two bits choose the mode: 0 and 1 give single, 2 repeat and 3 loop. The case 0x40
// shows that other bits are ignored.
INSTANTIATE_TEST_SUITE_P(Flags, TrackModes,
                         ::testing::Values(ModeCase{0, TRACK_SINGLE}, ModeCase{1, TRACK_SINGLE},
                                           ModeCase{2, TRACK_REPEAT}, ModeCase{3, TRACK_LOOP},
                                           ModeCase{0x40, TRACK_SINGLE}));

// Angles add up from key to key: 0.5, then 0.5 + 0.25 = 0.75, then 0.75 + 1.0 = 1.75. Each key's
// quaternion is its own axis-angle, in swapped axes, multiplied on the left of the previous key's.
// The third key is therefore q3 * q2 * q1.
TEST_F(Reader, RotationKeysAreRelativeWithRunningAnglesAndSwappedAxes) {
  Scene3dsFile file = OneMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  file.nodes[0].tracks = {{ROT_TRACK_TAG,
                           {.keys = {Key3ds::Rotation(0, 0.5f, 0, 0, 1), Key3ds::Rotation(10, 0.25f, 1, 0, 0),
                                     Key3ds::Rotation(20, 1.0f, 0, 1, 0)}}}};
  ASSERT_EQ(SCENE_OK, Load(file));
  const KeyTrack* track = scene->nodeHead->tracks->slot[SLOT_OBJECT_ROTATION];
  const TrackKey* second = track->firstKey->next;
  const TrackKey* third = second->next;
  EXPECT_FLOAT_EQ(0.75f, second->value[0]);
  EXPECT_FLOAT_EQ(1.75f, third->value[0]);
  // File axis (0, 1, 0) is stored as (x, z, y) = (0, 0, 1).
  EXPECT_EQ(0.0f, third->value[2]);
  EXPECT_EQ(1.0f, third->value[3]);
  const Quat first = QuatFromAxisAngle(0.5f, 0, 1, 0);
  const Quat expected = QuatFromAxisAngle(1.0f, 0, 0, 1) * QuatFromAxisAngle(0.25f, 1, 0, 0) * first;
  EXPECT_NEAR(expected.w, third->rotation.w, kTolerance);
  EXPECT_NEAR(expected.x, third->rotation.x, kTolerance);
  EXPECT_NEAR(expected.y, third->rotation.y, kTolerance);
  EXPECT_NEAR(expected.z, third->rotation.z, kTolerance);
}

// Header bits 0 to 4 select tension, continuity, bias, ease to and ease from, and the floats
// follow in that order. The second key's frame 70000 keeps 70000 - 65536 = 4464.
TEST_F(Reader, KeyHeadersCarrySplineParametersInBitOrder) {
  Scene3dsFile file = OneMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  file.nodes[0].tracks = {
      {POS_TRACK_TAG,
       {.keys = {Key3ds::Vector(0, 0, 0, 0).Tcb(0.1f, 0.2f, 0.3f, 0.4f, 0.5f), Key3ds::Vector(70000, 1, 1, 1).Tcb(0, -0.5f, 0)}}}};
  ASSERT_EQ(SCENE_OK, Load(file));
  const TrackKey* key = scene->nodeHead->tracks->slot[SLOT_POSITION]->firstKey;
  EXPECT_FLOAT_EQ(0.1f, key->tension);
  EXPECT_FLOAT_EQ(0.2f, key->continuity);
  EXPECT_FLOAT_EQ(0.3f, key->bias);
  EXPECT_FLOAT_EQ(0.4f, key->easeTo);
  EXPECT_FLOAT_EQ(0.5f, key->easeFrom);
  EXPECT_FLOAT_EQ(-0.5f, key->next->continuity);
  EXPECT_EQ(0.0f, key->next->tension);
  EXPECT_EQ(static_cast<float>(70000 & 0xFFFF), key->next->frame);  // the low 16 bits
}

// The bytes are written by hand so the key header can set bit 5. That bit has a float of its own
// which the reader must consume.
TEST_F(Reader, UnusedSplineParametersAreReadAndDropped) {
  Chunk3dsWriter out;
  out.Begin(M3DMAGIC);
  out.Chunk(M3D_VERSION, [&] { out.U32(3); });
  out.Begin(MDATA);
  out.Chunk(MESH_VERSION, [&] { out.U32(3); });
  WriteObject3ds(out, Mesh3ds{.name = "M", .points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, .faces = {{0, 1, 2}}});
  out.End();
  out.Begin(KFDATA);
  out.Chunk(KFSEG, [&] {
    out.U32(0);
    out.U32(100);
  });
  out.Begin(OBJECT_NODE_TAG);
  out.Chunk(NODE_HDR, [&] {
    out.String("M");
    out.U32(0);
    out.I16(-1);
  });
  out.Chunk(POS_TRACK_TAG, [&] {
    out.U16(0);
    for (int i = 0; i < 8; ++i) out.U8(0);
    // The key count is written as a low half of 1 and a high half of 0.
    out.U16(1);
    out.U16(0);
    out.U32(0);
    out.U16(0x0021);  // tension, then bit 5
    // 0.5 is the tension and 99 belongs to bit 5. If the 99 were not consumed, the position would
    // start at 99 and give (99, 2, -1) instead of (1, 3, -2).
    out.Floats({0.5f, 99.0f, 1, 2, 3});
  });
  // The node, the keyframer and the file are closed in reverse order of their Begin calls.
  out.End();
  out.End();
  out.End();
  ASSERT_EQ(SCENE_OK, Load(out.bytes()));
  auto* mesh = Find<SceneMesh>("M", WORLD_MESH);
  ExpectVecNear({1, 3, -2}, mesh->position);
}

// With no materials, M and M2 have world ids 0 and 1. Frame 5 lies halfway between the keys at 0
// and 10, so the blend is 0.5. A frame other than 0 needs SetScene, SetFrame and Update.
TEST_F(Reader, MorphKeysNameTheirTargetsByWorldId) {
  Scene3dsFile file = OneMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  file.objects.push_back(Mesh3ds{.name = "M2", .points = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, .faces = {{0, 1, 2}}});
  file.nodes[0].tracks = {{MORPH_TRACK_TAG, {.keys = {Key3ds::Morph(0, "M"), Key3ds::Morph(10, "M2")}}}};
  ASSERT_EQ(SCENE_OK, Load(file));
  ASSERT_EQ(SCENE_OK, library.SetScene(scene));
  ASSERT_EQ(SCENE_OK, library.SetFrame(5));
  ASSERT_EQ(SCENE_OK, library.Update());
  auto* mesh = Find<SceneMesh>("M", WORLD_MESH);
  EXPECT_EQ(0, mesh->morphFrom);
  EXPECT_EQ(1, mesh->morphTo);
  EXPECT_NEAR(0.5f, mesh->morphBlend, kTolerance);
  EXPECT_EQ(MESH_MORPHED, mesh->flags);
}

// The key at 0 makes Lid start out hidden, and each later key flips the state. Frame 5 is hidden,
// 15 visible and 25 hidden.
TEST_F(Reader, HideTrackAlternatesFromHidden) {
  ASSERT_EQ(SCENE_OK, Load(SampleScene()));
  auto* lid = Find<SceneMesh>("Lid", WORLD_MESH);
  EXPECT_EQ(MESH_HIDDEN, lid->flags);
  ASSERT_EQ(SCENE_OK, library.SetScene(scene));
  for (auto [frame, hidden] : {std::pair{5.0f, 1}, {15.0f, 0}, {25.0f, 1}}) {
    ASSERT_EQ(SCENE_OK, library.SetFrame(frame));
    ASSERT_EQ(SCENE_OK, library.Update());
    EXPECT_EQ(hidden, lid->flags & MESH_HIDDEN) << frame;
  }
}

// The load goes into the fixture's scene, yet the library's current scene stays &other. The caller
// owns each SceneData, so it frees and deletes it.
TEST_F(Reader, LoadingLeavesTheCurrentSceneAsItWas) {
  Scene3DS shared(0);
  SceneData other{};
  shared.SetScene(&other);
  dir.Write("scene.3ds", WriteScene3ds(SampleScene()));
  ASSERT_EQ(SCENE_OK, shared.Load("scene.3ds", scene));
  EXPECT_EQ(&other, shared.currentScene);
  // Without a current scene before, the loaded one stays current.
  Scene3DS fresh(0);
  SceneData* second = nullptr;
  fresh.AllocScene(&second);
  ASSERT_EQ(SCENE_OK, fresh.Load("scene.3ds", second));
  EXPECT_EQ(second, fresh.currentScene);
  fresh.FreeScene(second);
  delete second;
}

// The fixture's library has SCENE_NORMALS and gives a unit normal. The library made with flags 0
// leaves the normal at zero. It reads the scene.3ds that the first Load wrote, whose only world
// record is the mesh.
TEST_F(Reader, ComputesNormalsOnlyWhenAsked) {
  ASSERT_EQ(SCENE_OK, Load(OneMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})));
  EXPECT_NEAR(1.0f, Length(Find<SceneMesh>("M", WORLD_MESH)->faces[0].normal), kTolerance);
  Scene3DS plain(0);
  SceneData* bare = nullptr;
  plain.AllocScene(&bare);
  ASSERT_EQ(SCENE_OK, plain.Load("scene.3ds", bare));
  auto* mesh = static_cast<SceneMesh*>(bare->worldHead->record);
  EXPECT_EQ(0.0f, Length(mesh->faces[0].normal));
  plain.FreeScene(bare);
  delete bare;
}

struct VersionCase {
  uint32_t meshVersion;
  int result;
};

class VersionByte : public SceneFileTest, public ::testing::WithParamInterface<VersionCase> {};

// Only the low byte of the version reaches the offset. 0x0301 stores 1 and is refused, while
// 0x0102 stores 2 and loads. A refused file leaves no world records and no nodes.
TEST_P(VersionByte, AtOffset28MustBeAtLeastTwo) {
  Scene3dsFile file = SampleScene();
  file.meshVersion = GetParam().meshVersion;
  const std::vector<uint8_t> bytes = WriteScene3ds(file);
  EXPECT_EQ(static_cast<uint8_t>(GetParam().meshVersion), bytes[kVersionOffset]);
  EXPECT_EQ(GetParam().result, Load(bytes));
  if (GetParam().result != SCENE_OK) {
    EXPECT_TRUE(SceneIsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionByte,
                         ::testing::Values(VersionCase{0, SCENE_BAD_VERSION}, VersionCase{1, SCENE_BAD_VERSION},
                                           VersionCase{2, SCENE_OK}, VersionCase{3, SCENE_OK},
                                           VersionCase{0x0301, SCENE_BAD_VERSION}, VersionCase{0x0102, SCENE_OK}));

struct PathCase {
  const char* name;
  int result;
};

class Extension : public SceneFileTest, public ::testing::WithParamInterface<PathCase> {};

// The comparison ignores case. A name without a dot, or with anything after ".3ds", is refused.
TEST_P(Extension, IsEverythingAfterTheFirstDot) {
  dir.Write(GetParam().name, WriteScene3ds(SampleScene()));
  EXPECT_EQ(GetParam().result, library.Load(GetParam().name, scene));
}

INSTANTIATE_TEST_SUITE_P(Paths, Extension,
                         ::testing::Values(PathCase{"scene.3ds", SCENE_OK}, PathCase{"SCENE.3DS", SCENE_OK},
                                           PathCase{"scene.3Ds", SCENE_OK}, PathCase{"scene.3ds.bak", SCENE_BAD_TYPE},
                                           PathCase{"scene", SCENE_BAD_TYPE}, PathCase{"scene.max", SCENE_BAD_TYPE}));

// A missing file and a null name or scene each give their own code.
TEST_F(Reader, AMissingFileGives2AndBadArgumentsGive10) {
  EXPECT_EQ(SCENE_CANNOT_OPEN, library.Load("absent.3ds", scene));
  EXPECT_EQ(SCENE_NULL_ARGUMENT, library.Load(nullptr, scene));
  EXPECT_EQ(SCENE_NULL_ARGUMENT, library.Load("scene.3ds", nullptr));
}

// LoadMotion needs world records already in the scene, and the fixture's fresh scene has none.
TEST_F(Reader, LoadMotionNeedsAWorld) {
  dir.Write("scene.3ds", WriteScene3ds(SampleScene()));
  EXPECT_EQ(SCENE_NO_SCENE, library.LoadMotion("scene.3ds", scene));
}

// The archive holds a folder "models" containing box.3ds, and the path names it with a backslash.
// EncodeXda reports any failure through error, so the assertion prints it.
TEST_F(Reader, ReadsFilesInsideArchives) {
  std::string error;
  const std::vector<uint8_t> archive =
      EncodeXda({XdaItem{.name = "models",
                         .isFolder = true,
                         .data = {},
                         .children = {XdaItem{.name = "box.3ds", .data = WriteScene3ds(SampleScene()), .children = {}}}}},
                &error);
  ASSERT_FALSE(archive.empty()) << error;
  // The search directory is the archive itself.
  XF_SetSearchPath(dir.Write("data.vnt", archive).string().c_str());
  ASSERT_EQ(SCENE_OK, library.Load("models\\box.3ds", scene));
  EXPECT_NE(nullptr, Find<SceneMesh>("Box01", WORLD_MESH));
}

}  // namespace
