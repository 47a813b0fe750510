// A minimal .3ds file written out byte by byte from the format's chunk ids and
// layout, not through our chunk id header: the reader must read it, and the
// writer must produce exactly it for the same scene.
#include <gtest/gtest.h>

#include <vector>

#include "expect_vec_near.h"
#include "scene_files.h"

namespace {

// One mesh "Tri" with the points (0, 0, 0), (1, 0, 0), (0, 2, 3) and the face
// (0, 1, 2), as 3D Studio lays the file out: 128 bytes.
const std::vector<uint8_t> kTriangleFile = {
    0x4D, 0x4D, 128, 0, 0, 0,                   // M3DMAGIC: the whole file
    0x02, 0x00, 10, 0, 0, 0, 3, 0, 0, 0,        //   M3D_VERSION 3
    0x3D, 0x3D, 112, 0, 0, 0,                   //   MDATA
    0x3E, 0x3D, 10, 0, 0, 0, 3, 0, 0, 0,        //     MESH_VERSION 3, its low byte at offset 28
    0x00, 0x01, 10, 0, 0, 0, 0, 0, 0x80, 0x3F,  //     MASTER_SCALE 1.0
    0x00, 0x40, 86, 0, 0, 0, 'T', 'r', 'i', 0,  //     NAMED_OBJECT "Tri"
    0x00, 0x41, 76, 0, 0, 0,                    //       N_TRI_OBJECT
    0x10, 0x41, 44, 0, 0, 0, 3, 0,              //         POINT_ARRAY, 3 points
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,         //           (0, 0, 0)
    0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0,   //           (1, 0, 0)
    0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40,  //         (0, 2, 3)
    0x20, 0x41, 26, 0, 0, 0, 1, 0,              //         FACE_ARRAY, 1 face
    0, 0, 1, 0, 2, 0, 7, 0,                     //           (0, 1, 2), edge flags 7
    0x50, 0x41, 10, 0, 0, 0, 1, 0, 0, 0,        //           SMOOTH_GROUP: group 1
};

using HandWrittenScene = SceneFileTest;

TEST_F(HandWrittenScene, ReaderFindsTheMeshItsPointsAndItsFace) {
  ASSERT_EQ(SCENE_OK, Load(kTriangleFile));
  auto* mesh = Find<SceneMesh>("Tri", WORLD_MESH);
  ASSERT_NE(nullptr, mesh);
  ASSERT_EQ(3, mesh->vertexCount);
  // File (x, y, z) is read as (x, z, -y).
  ExpectVecNear({0, 0, 0}, mesh->vertices[0].position);
  ExpectVecNear({1, 0, 0}, mesh->vertices[1].position);
  ExpectVecNear({0, 3, -2}, mesh->vertices[2].position);
  ASSERT_EQ(1, mesh->faceCount);
  EXPECT_EQ(0, mesh->faces[0].index[0]);
  EXPECT_EQ(1, mesh->faces[0].index[1]);
  EXPECT_EQ(2, mesh->faces[0].index[2]);
  EXPECT_EQ(&mesh->vertices[2], mesh->faces[0].vertex[2]);
}

TEST_F(HandWrittenScene, AVersionBelowTwoAtOffset28IsRefused) {
  std::vector<uint8_t> bytes = kTriangleFile;
  bytes[28] = 1;
  EXPECT_EQ(4, Load(bytes));
}

TEST(HandWrittenSceneFile, IsWhatTheWriterMakesOfTheSameScene) {
  Scene3dsFile file;
  file.hasKeyframer = false;
  Mesh3ds mesh{.name = "Tri", .points = {{0, 0, 0}, {1, 0, 0}, {0, 2, 3}}, .faces = {{0, 1, 2, 7}}};
  file.objects = {mesh};
  EXPECT_EQ(WriteScene3ds(file), kTriangleFile);
}

}  // namespace
