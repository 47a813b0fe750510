// Scene queries: finding records by name, bounds, normals, scaling and the
// per-axis normalisation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "expect_vec_near.h"
#include "scene_fixtures.h"

namespace {

using FindByName = SceneTest;

// The material and the mesh are both named "Shared"; the material, added first, is the record the
// search gives back.
TEST_F(FindByName, GivesTheFirstRecordWithExactlyThatName) {
  SceneMaterial* material = AddMaterial("Shared", 0);
  AddMesh("Shared", 1);
  SceneCamera* camera = AddCamera("Camera01", 2);
  WorldNode* found = nullptr;
  ASSERT_EQ(SCENE_OK, library.FindByName("Camera01", &found));
  ASSERT_NE(nullptr, found);
  EXPECT_EQ(camera, found->record);
  ASSERT_EQ(SCENE_OK, library.FindByName("Shared", &found));
  EXPECT_EQ(material, found->record);
}

TEST_F(FindByName, MissesByCaseAndSkipsRecordsWithoutName) {
  AddMesh(nullptr, 0);
  AddCamera("Camera01", 1);
  // Starting from a non-null pointer shows that a miss writes null into it rather than leaving it
  // as it was.
  WorldNode* found = scene->worldHead;
  ASSERT_EQ(SCENE_OK, library.FindByName("camera01", &found));
  EXPECT_EQ(nullptr, found);
  // The empty name matches neither the nameless mesh nor the camera.
  ASSERT_EQ(SCENE_OK, library.FindByName("", &found));
  EXPECT_EQ(nullptr, found);
}

TEST_F(FindByName, AnEmptyWorldGives9) {
  WorldNode* found = nullptr;
  // With nothing added the world list is empty, so the search fails instead of reporting a miss.
  EXPECT_EQ(SCENE_NO_SCENE, library.FindByName("Camera01", &found));
}

using Bounds = SceneTest;

TEST_F(Bounds, SpanEveryVertexOfEachMesh) {
  SceneMesh* mesh = AddMesh("A", 0);
  // Each bound is taken per axis: the minimum (-3, 2, -2) takes x and y from the second vertex and
  // z from the first.
  SetGeometry(mesh, {{1, 5, -2}, {-3, 2, 4}, {0, 7, 0}}, {{0, 1, 2}});
  // A mesh with no geometry must not break the pass or change the first mesh's bounds.
  AddMesh("Dummy", 1);
  ASSERT_EQ(SCENE_OK, library.ComputeBounds());
  ExpectVecNear({-3, 2, -2}, mesh->boundsMin);
  ExpectVecNear({1, 7, 4}, mesh->boundsMax);
}

using ScaleScene = SceneTest;

TEST_F(ScaleScene, BakesEachMeshScaleAndResetsIt) {
  SceneMesh* mesh = AddMesh("A", 0);
  SetGeometry(mesh, {{1, 2, 3}, {-1, 0, 1}, {0, 0, 0}}, {{0, 1, 2}});
  mesh->scale = {2, 2, 2};
  SceneMesh* dummy = AddMesh("Dummy", 1);
  dummy->scale = {4, 4, 4};
  // Each vertex is multiplied by the factor and the baked scale: 0.01 * 2 * (1, 2, 3) = (0.02,
  // 0.04, 0.06).
  ASSERT_EQ(SCENE_OK, library.ScaleScene(0.01f, true));
  ExpectVecNear({0.02f, 0.04f, 0.06f}, mesh->vertices[0].position);
  ExpectVecNear({1, 1, 1}, mesh->scale);
  ExpectVecNear({4, 4, 4}, dummy->scale);  // no vertices: nothing to bake into
  // The bounds are recomputed after scaling; that vertex is the largest on every axis.
  ExpectVecNear({0.02f, 0.04f, 0.06f}, mesh->boundsMax);
}

TEST_F(ScaleScene, WithoutBakingKeepsTheScale) {
  SceneMesh* mesh = AddMesh("A", 0);
  SetGeometry(mesh, {{1, 2, 3}, {0, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  mesh->scale = {2, 3, 4};
  // Without baking only the factor applies: 10 * (1, 2, 3) = (10, 20, 30).
  ASSERT_EQ(SCENE_OK, library.ScaleScene(10, false));
  ExpectVecNear({10, 20, 30}, mesh->vertices[0].position);
  ExpectVecNear({2, 3, 4}, mesh->scale);
}

using NormalizeExtent = SceneTest;

TEST_F(NormalizeExtent, ScalesEachAxisToUnitExtentWithoutMoving) {
  SceneMesh* a = AddMesh("A", 0);
  SetGeometry(a, {{-2, 0, 1}, {2, 4, 1}, {0, 1, 1}}, {{0, 1, 2}});
  SceneMesh* b = AddMesh("B", 1);
  SetGeometry(b, {{1, 8, 1}, {0, 0, 1}, {0, 0, 1}}, {{0, 1, 2}});
  // The extent is taken over both meshes: x spans -2 to 2 and y spans 0 to 8, so x is divided by 4
  // and y by 8, with no shift; b's (1, 8, 1) becomes (0.25, 1, 1).
  ASSERT_EQ(SCENE_OK, library.NormalizeExtent());
  ExpectVecNear({-0.5f, 0, 1}, a->vertices[0].position);  // z has no extent: left as it was
  ExpectVecNear({0.5f, 0.5f, 1}, a->vertices[1].position);
  ExpectVecNear({0.25f, 1, 1}, b->vertices[0].position);
  ExpectVecNear({-0.5f, 0, 1}, a->boundsMin);
}

TEST_F(NormalizeExtent, DoesNothingWithoutVertices) {
  SceneMesh* dummy = AddMesh("Dummy", 0);
  EXPECT_EQ(SCENE_OK, library.NormalizeExtent());
  // With no vertices the bounds stay at their zero start.
  ExpectVecNear({0, 0, 0}, dummy->boundsMin);
}

// The definition: for each vertex, visit every face that uses it.
std::vector<Vec3> QuadraticVertexNormals(const SceneMesh* mesh) {
  std::vector<Vec3> normals;
  for (int j = 0; j < mesh->vertexCount; ++j) {
    Vec3 sum = {0, 0, 0};
    int count = 0;
    for (int i = 0; i < mesh->faceCount; ++i) {
      const SceneFace& face = mesh->faces[i];
      // A face that names a vertex twice still counts once for it.
      if (face.index[0] == j || face.index[1] == j || face.index[2] == j) {
        sum = sum + face.normal;
        ++count;
      }
    }
    // Averaging before normalising keeps the direction but changes float rounding, and the test
    // below compares bit for bit.
    if (count > 0) sum = sum * (1.0f / static_cast<float>(count));
    const float length = Length(sum);
    // Sums shorter than 1e-6, as for an unused vertex or opposing faces, stay unnormalised instead
    // of being divided by almost nothing.
    if (length >= 1e-6f) sum = sum * (1.0f / length);
    normals.push_back(sum);
  }
  return normals;
}

using Normals = SceneTest;

TEST_F(Normals, FaceNormalsFollowTheWindingAndAreUnitLength) {
  SceneMesh* mesh = AddMesh("Tri", 0);
  SetGeometry(mesh, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0, 1, 2}});
  ASSERT_EQ(SCENE_OK, library.ComputeNormals());
  // The edges (2, 0, 0) and (0, 2, 0) cross to (0, 0, 4), which is normalised to (0, 0, 1).
  ExpectVecNear({0, 0, 1}, mesh->faces[0].normal);
  ExpectVecNear({0, 0, 1}, mesh->vertices[2].normal);
}

TEST_F(Normals, OnePassMatchesVisitingEveryFaceForEveryVertex) {
  SceneMesh* mesh = AddMesh("Shape", 0);
  // A folded strip sharing vertices, a face that names one vertex twice, a
  // collinear face and a vertex no face uses.
  SetGeometry(mesh,
              {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {0, 2, 3}, {2, 0, 0}, {3, 0, 0}, {9, 9, 9}},
              {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}, {1, 1, 3}, {0, 5, 6}, {4, 0, 3}});
  ASSERT_EQ(SCENE_OK, library.ComputeNormals());
  const std::vector<Vec3> expected = QuadraticVertexNormals(mesh);
  for (int j = 0; j < mesh->vertexCount; ++j) {
    EXPECT_EQ(expected[j].x, mesh->vertices[j].normal.x) << j;
    EXPECT_EQ(expected[j].y, mesh->vertices[j].normal.y) << j;
    EXPECT_EQ(expected[j].z, mesh->vertices[j].normal.z) << j;
  }
  // Vertex 7, at (9, 9, 9), belongs to no face, so its normal stays zero.
  ExpectVecNear({0, 0, 0}, mesh->vertices[7].normal);
}

TEST_F(Normals, ACollinearFaceHasZeroNormals) {
  SceneMesh* mesh = AddMesh("Line", 0);
  SetGeometry(mesh, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {{0, 1, 2}});
  ASSERT_EQ(SCENE_OK, library.ComputeNormals());
  // The edges are parallel, so their cross product is zero and the normals come out zero rather
  // than as a division by zero.
  ExpectVecNear({0, 0, 0}, mesh->faces[0].normal);
  for (int j = 0; j < 3; ++j) ExpectVecNear({0, 0, 0}, mesh->vertices[j].normal);
}

}  // namespace
