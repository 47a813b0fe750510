// The .3ds reader on files that are cut short, malformed or hostile: every failure
// is a result code, nothing is read or written out of bounds, and a failed load
// leaves the scene empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "scene_files.h"

namespace {

using namespace chunk3ds;

using Body = std::function<void(Chunk3dsWriter&)>;

// A file whose mesh-editor part is `mdata` and whose keyframer part (after the
// segment 0 to 100) is `kfdata`.
std::vector<uint8_t> FileWith(const Body& mdata, const Body& kfdata = [](Chunk3dsWriter&) {}) {
  Chunk3dsWriter out;
  out.Begin(M3DMAGIC);
  out.Chunk(M3D_VERSION, [&] { out.U32(3); });
  out.Begin(MDATA);
  out.Chunk(MESH_VERSION, [&] { out.U32(3); });
  mdata(out);
  out.End();
  out.Begin(KFDATA);
  out.Chunk(KFSEG, [&] {
    out.U32(0);
    out.U32(100);
  });
  kfdata(out);
  out.End();
  out.End();
  return out.bytes();
}

// A named triangle object whose sub-chunks `body` writes.
Body Object(const std::string& name, const Body& body) {
  return [=](Chunk3dsWriter& out) {
    out.Begin(NAMED_OBJECT);
    out.String(name);
    out.Begin(N_TRI_OBJECT);
    body(out);
    out.End();
    out.End();
  };
}

void Points(Chunk3dsWriter& out, uint16_t count, int written) {
  out.Chunk(POINT_ARRAY, [&] {
    out.U16(count);
    for (int i = 0; i < written; ++i) out.Floats({static_cast<float>(i), 0, 0});
  });
}

void Faces(Chunk3dsWriter& out, std::vector<uint16_t> indices, const Body& subChunks = [](Chunk3dsWriter&) {}) {
  out.Begin(FACE_ARRAY);
  out.U16(static_cast<uint16_t>(indices.size() / 3));
  for (size_t i = 0; i < indices.size(); i += 3) {
    out.U16(indices[i]);
    out.U16(indices[i + 1]);
    out.U16(indices[i + 2]);
    out.U16(0);
  }
  subChunks(out);
  out.End();
}

void NodeFor(Chunk3dsWriter& out, uint16_t tag, const std::string& name, const Body& tracks = [](Chunk3dsWriter&) {}) {
  out.Begin(tag);
  out.Chunk(NODE_HDR, [&] {
    out.String(name);
    out.U32(0);
    out.I16(-1);
  });
  tracks(out);
  out.End();
}

class HostileFile : public SceneFileTest {
 protected:
  // Loads and, on failure, checks that nothing was left behind.
  int LoadChecked(const std::vector<uint8_t>& bytes) {
    const int result = Load(bytes);
    if (result != SCENE_OK) {
      EXPECT_TRUE(SceneIsEmpty()) << "result " << result;
    }
    return result;
  }
};

// A chunk that claims more than its parent holds ends with its parent, and a
// file cut short is the outermost such parent: a cut between two chunks loads
// what lies before it; a cut through a value fails. Either way nothing is read
// past the cut. With the outer length as written (longer than the cut file) and
// made to fit the cut, so that the walk meets the cut in an inner chunk too.
TEST_F(HostileFile, TruncationLoadsWhatLiesBeforeItOrFails) {
  const std::vector<uint8_t> whole = WriteScene3ds(SampleScene());
  for (const bool outerFitsTheCut : {false, true}) {
    int loaded = 0;
    for (size_t size = 0; size < whole.size(); ++size) {
      std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(size));
      if (outerFitsTheCut && size >= 6) {
        for (int i = 0; i < 4; ++i) cut[2 + i] = static_cast<uint8_t>(size >> (8 * i));
      }
      const int result = LoadChecked(cut);
      // Cut before the keyframer names its objects: no world to animate, or a
      // node naming an object the cut took away.
      EXPECT_TRUE(result == SCENE_OK || result == SCENE_READ_FAILED || result == SCENE_NO_SCENE ||
                  result == SCENE_UNKNOWN_NAME)
          << size << ": " << result;
      if (size <= kVersionOffset) {
        EXPECT_EQ(SCENE_READ_FAILED, result) << size;
      }
      if (result == SCENE_OK) ++loaded;
      library.FreeScene(scene);
    }
    EXPECT_GT(loaded, 0) << "some cut falls between two chunks";
  }
}

TEST_F(HostileFile, ChunkShorterThanItsHeaderFails) {
  EXPECT_EQ(SCENE_READ_FAILED, LoadChecked(FileWith([](Chunk3dsWriter& out) {
              out.U16(0x1234);
              out.U32(4);
            })));
}

// Exporters have written chunks whose length claims more than their parent
// holds; such a chunk is read up to its parent's end and the load goes on.
TEST_F(HostileFile, ChunkRunningPastItsParentIsReadToTheParentsEnd) {
  ASSERT_EQ(SCENE_OK, LoadChecked(FileWith(Object("M", [](Chunk3dsWriter& out) {
              out.U16(POINT_ARRAY);
              out.U32(1000);
              out.U16(0);
            }), [](Chunk3dsWriter& out) { NodeFor(out, OBJECT_NODE_TAG, "M"); })));
  const auto* mesh = Find<SceneMesh>("M", WORLD_MESH);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertexCount, 0);
  EXPECT_TRUE(library.overlongChunk.found);
  EXPECT_EQ(library.overlongChunk.id, POINT_ARRAY);
}

// A file with one triangle object "Tri" posed by a one-key node; with
// `trailingClaim` > 0 the object ends with an unknown chunk whose length claims
// that many bytes more than the object holds.
std::vector<uint8_t> TriangleFile(uint32_t trailingClaim) {
  return FileWith(
      Object("Tri",
             [=](Chunk3dsWriter& out) {
               out.Chunk(POINT_ARRAY, [&] {
                 out.U16(3);
                 out.Floats({1, 2, 3, 4, -5, 6, -7, 8, 9});
               });
               Faces(out, {0, 1, 2});
               out.Chunk(MESH_MATRIX, [&] { out.Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5f, 0.25f, 2}); });
               if (trailingClaim == 0) return;
               constexpr uint16_t kUnknownChunk = 0x4199;
               const std::vector<uint8_t> data = {1, 2, 3, 4};
               out.U16(kUnknownChunk);
               out.U32(static_cast<uint32_t>(6 + data.size()) + trailingClaim);
               out.Bytes(data);
             }),
      [](Chunk3dsWriter& out) {
        Node3ds node{.nodeId = 0, .name = "Tri"};
        node.tracks = {{POS_TRACK_TAG, {.keys = {Key3ds::Vector(0, 3, -1, 2)}}},
                       {ROT_TRACK_TAG, {.keys = {Key3ds::Rotation(0, 2.0f, 0, 0.6f, 0.8f)}}},
                       {SCL_TRACK_TAG, {.keys = {Key3ds::Vector(0, -1.5f, 2, 0.5f)}}}};
        WriteNode3ds(out, node);
      });
}

// The pose of a loaded scene: every mesh's matrix and vertices.
std::vector<float> PoseOf(const SceneData& scene) {
  std::vector<float> pose;
  for (const WorldNode* node = scene.worldHead; node != nullptr; node = node->next) {
    if (node->kind != WORLD_MESH) continue;
    const auto* mesh = static_cast<const SceneMesh*>(node->record);
    for (const auto& row : mesh->matrix.m) pose.insert(pose.end(), std::begin(row), std::end(row));
    for (int i = 0; i < mesh->vertexCount; ++i) {
      const Vec3& p = mesh->vertices[i].position;
      pose.insert(pose.end(), {p.x, p.y, p.z});
    }
  }
  return pose;
}

TEST_F(HostileFile, TrailingChunkClaimingPastItsObjectPosesAsWithoutIt) {
  ASSERT_EQ(SCENE_OK, LoadChecked(TriangleFile(0)));
  EXPECT_FALSE(library.overlongChunk.found);
  const std::vector<float> plain = PoseOf(*scene);
  library.FreeScene(scene);

  const std::vector<uint8_t> overlong = TriangleFile(10);
  ASSERT_EQ(SCENE_OK, LoadChecked(overlong));
  EXPECT_EQ(PoseOf(*scene), plain);
  ASSERT_EQ(plain.size(), 12u + 9u);
  const std::vector<uint8_t> header = {0x99, 0x41, 6 + 4 + 10, 0, 0, 0};
  const auto at = std::search(overlong.begin(), overlong.end(), header.begin(), header.end());
  ASSERT_NE(at, overlong.end());
  EXPECT_TRUE(library.overlongChunk.found);
  EXPECT_EQ(library.overlongChunk.id, 0x4199);
  EXPECT_EQ(library.overlongChunk.offset, static_cast<uint32_t>(at - overlong.begin()));
}

TEST_F(HostileFile, ValueRunningPastAClampedChunkFails) {
  EXPECT_EQ(SCENE_READ_FAILED, LoadChecked(FileWith(Object("M", [](Chunk3dsWriter& out) {
              out.U16(POINT_ARRAY);
              out.U32(1000);
              out.U16(2);  // two points claimed, none there
            }))));
}

TEST_F(HostileFile, NestingDeeperThanAnyRealFileFails) {
  auto nested = [](int depth) {
    return FileWith([depth](Chunk3dsWriter& out) {
      for (int i = 0; i < depth; ++i) out.Begin(MDATA);
      for (int i = 0; i < depth; ++i) out.End();
    });
  };
  EXPECT_EQ(SCENE_READ_FAILED, LoadChecked(nested(100)));
  // A shallower nest is only odd: the mesh-editor part holds nothing, so the
  // motion pass has no world to animate.
  EXPECT_EQ(SCENE_NO_SCENE, LoadChecked(nested(50)));
}

TEST_F(HostileFile, PointCountBeyondTheChunkFails) {
  EXPECT_EQ(SCENE_READ_FAILED, LoadChecked(FileWith(Object("M", [](Chunk3dsWriter& out) { Points(out, 60000, 3); }))));
}

TEST_F(HostileFile, FaceIndexPastTheVerticesFails) {
  EXPECT_EQ(SCENE_READ_FAILED, LoadChecked(FileWith(Object("M", [](Chunk3dsWriter& out) {
              Points(out, 3, 3);
              Faces(out, {0, 1, 3});
            }))));
}

TEST_F(HostileFile, FacesBeforeTheirPointsFail) {
  EXPECT_EQ(SCENE_READ_FAILED, LoadChecked(FileWith(Object("M", [](Chunk3dsWriter& out) {
              Faces(out, {0, 1, 2});
              Points(out, 3, 3);
            }))));
}

TEST_F(HostileFile, ASecondPointArrayMustKeepTheCount) {
  EXPECT_EQ(SCENE_READ_FAILED, LoadChecked(FileWith(Object("M", [](Chunk3dsWriter& out) {
              Points(out, 3, 3);
              Faces(out, {0, 1, 2});
              Points(out, 4, 4);
            }))));
}

TEST_F(HostileFile, ASecondPointArrayOfTheSameCountReplacesThePoints) {
  const auto file = FileWith(Object("M",
                                    [](Chunk3dsWriter& out) {
                                      Points(out, 3, 3);
                                      Faces(out, {0, 1, 2});
                                      out.Chunk(POINT_ARRAY, [&] {
                                        out.U16(3);
                                        out.Floats({7, 0, 0, 8, 0, 0, 9, 0, 0});
                                      });
                                    }),
                             [](Chunk3dsWriter& out) { NodeFor(out, OBJECT_NODE_TAG, "M"); });
  ASSERT_EQ(SCENE_OK, LoadChecked(file));
  auto* mesh = Find<SceneMesh>("M", WORLD_MESH);
  EXPECT_EQ(9.0f, mesh->faces[0].vertex[2]->position.x);
}

TEST_F(HostileFile, MoreTextureCoordinatesThanVerticesFail) {
  EXPECT_EQ(SCENE_READ_FAILED, LoadChecked(FileWith(Object("M", [](Chunk3dsWriter& out) {
              Points(out, 2, 2);
              out.Chunk(TEX_VERTS, [&] {
                out.U16(3);
                out.Floats({0, 0, 0, 0, 0, 0});
              });
            }))));
}

void Material(Chunk3dsWriter& out, const std::string& name) {
  out.Begin(MAT_ENTRY);
  out.Chunk(MAT_NAME, [&] { out.String(name); });
  out.End();
}

Body MaterialGroup(const std::string& material, uint16_t face) {
  return [=](Chunk3dsWriter& out) {
    out.Chunk(MSH_MAT_GROUP, [&] {
      out.String(material);
      out.U16(1);
      out.U16(face);
    });
  };
}

TEST_F(HostileFile, MaterialGroupFaceIndexPastTheFacesFails) {
  EXPECT_EQ(SCENE_READ_FAILED, LoadChecked(FileWith([](Chunk3dsWriter& out) {
              Material(out, "Wood");
              Object("M", [](Chunk3dsWriter& o) {
                Points(o, 3, 3);
                Faces(o, {0, 1, 2}, MaterialGroup("Wood", 1));
              })(out);
            })));
}

TEST_F(HostileFile, MaterialGroupNeedsAMaterialDefinedBefore) {
  EXPECT_EQ(SCENE_UNKNOWN_NAME, LoadChecked(FileWith([](Chunk3dsWriter& out) {
              Object("M", [](Chunk3dsWriter& o) {
                Points(o, 3, 3);
                Faces(o, {0, 1, 2}, MaterialGroup("Wood", 0));
              })(out);
              Material(out, "Wood");
            })));
  // A mesh of that name is no material.
  EXPECT_EQ(SCENE_UNKNOWN_NAME, LoadChecked(FileWith([](Chunk3dsWriter& out) {
              Object("Wood", [](Chunk3dsWriter& o) { Points(o, 3, 3); })(out);
              Object("M", [](Chunk3dsWriter& o) {
                Points(o, 3, 3);
                Faces(o, {0, 1, 2}, MaterialGroup("Wood", 0));
              })(out);
            })));
}

TEST_F(HostileFile, LongNamesAreCutTo63Bytes) {
  const std::string longName(100, 'n');
  const auto file = FileWith(Object(longName, [](Chunk3dsWriter& out) { Points(out, 3, 3); }),
                             [&](Chunk3dsWriter& out) { NodeFor(out, OBJECT_NODE_TAG, longName.substr(0, 63)); });
  ASSERT_EQ(SCENE_OK, LoadChecked(file));
  EXPECT_NE(nullptr, Find<SceneMesh>(longName.substr(0, 63).c_str(), WORLD_MESH));
}

TEST_F(HostileFile, NameRunningToTheEndOfItsChunkFails) {
  EXPECT_EQ(SCENE_READ_FAILED, LoadChecked(FileWith([](Chunk3dsWriter& out) {
              out.Begin(MAT_ENTRY);
              out.Chunk(MAT_NAME, [&] { out.Bytes({'a', 'b', 'c'}); });
              out.End();
            })));
}

TEST_F(HostileFile, NameWithByteFFFails) {
  EXPECT_EQ(SCENE_READ_FAILED, LoadChecked(FileWith([](Chunk3dsWriter& out) {
              out.Begin(MAT_ENTRY);
              out.Chunk(MAT_NAME, [&] { out.Bytes({'a', 0xFF, 'c', 0}); });
              out.End();
            })));
}

Body Camera(const std::string& name) {
  return [=](Chunk3dsWriter& out) {
    out.Begin(NAMED_OBJECT);
    out.String(name);
    out.Chunk(N_CAMERA, [&] { out.Floats({0, 0, 0, 0, 1, 0, 0, 50}); });
    out.End();
  };
}

TEST_F(HostileFile, NodeNamingARecordOfAnotherKindOrNoneGives256) {
  EXPECT_EQ(SCENE_UNKNOWN_NAME,
            LoadChecked(FileWith(Camera("Cam"), [](Chunk3dsWriter& out) { NodeFor(out, OBJECT_NODE_TAG, "Cam"); })));
  EXPECT_EQ(SCENE_UNKNOWN_NAME,
            LoadChecked(FileWith(Camera("Cam"), [](Chunk3dsWriter& out) { NodeFor(out, CAMERA_NODE_TAG, "Other"); })));
  EXPECT_EQ(SCENE_UNKNOWN_NAME, LoadChecked(FileWith(Camera("Cam"), [](Chunk3dsWriter& out) {
              NodeFor(out, OBJECT_NODE_TAG, "$AMBIENT$");
            })));
}

TEST_F(HostileFile, MorphTargetThatDoesNotExistGives256) {
  const auto file = FileWith(Object("M", [](Chunk3dsWriter& out) { Points(out, 3, 3); }), [](Chunk3dsWriter& out) {
    NodeFor(out, OBJECT_NODE_TAG, "M", [](Chunk3dsWriter& o) {
      WriteTrack3ds(o, MORPH_TRACK_TAG, {.keys = {Key3ds::Morph(0, "Nowhere")}});
    });
  });
  EXPECT_EQ(SCENE_UNKNOWN_NAME, LoadChecked(file));
}

TEST_F(HostileFile, KeyCountBeyondTheChunkFails) {
  const auto file = FileWith(Object("M", [](Chunk3dsWriter& out) { Points(out, 3, 3); }), [](Chunk3dsWriter& out) {
    NodeFor(out, OBJECT_NODE_TAG, "M", [](Chunk3dsWriter& o) {
      o.Chunk(POS_TRACK_TAG, [&] {
        o.U16(0);
        for (int i = 0; i < 8; ++i) o.U8(0);
        o.U16(65535);
        o.U16(0);
      });
    });
  });
  EXPECT_EQ(SCENE_READ_FAILED, LoadChecked(file));
}

// A track chunk holding `keys` at their smallest, with the key count in its
// header replaced by `claimed`.
std::vector<uint8_t> TrackClaiming(uint16_t tag, const std::vector<Key3ds>& keys, uint16_t claimed) {
  Chunk3dsWriter track;
  WriteTrack3ds(track, tag, {.keys = keys});
  std::vector<uint8_t> bytes = track.bytes();
  constexpr size_t kKeyCountAt = 6 + 10;  // chunk header, then flags and 8 unused bytes
  bytes[kKeyCountAt] = static_cast<uint8_t>(claimed);
  bytes[kKeyCountAt + 1] = static_cast<uint8_t>(claimed >> 8);
  return bytes;
}

// The key count is weighed against the chunk before any key is made: keys at
// their smallest that fill the chunk exactly load, one more claimed fails.
TEST_F(HostileFile, KeyCountsAreWeighedAgainstTheirChunkAtEveryKeysSmallestSize) {
  const struct {
    uint16_t tag;
    Key3ds key;
  } cases[] = {
      {POS_TRACK_TAG, Key3ds::Vector(0, 1, 2, 3)}, {SCL_TRACK_TAG, Key3ds::Vector(0, 1, 1, 1)},
      {ROT_TRACK_TAG, Key3ds::Rotation(0, 0.5f, 0, 0, 1)}, {HIDE_TRACK_TAG, Key3ds::Hide(0)},
      {MORPH_TRACK_TAG, Key3ds::Morph(0, "M")},
  };
  for (const auto& c : cases) {
    for (const uint16_t claimed : {2, 3, 65535}) {
      const auto file = FileWith(Object("M", [](Chunk3dsWriter& out) { Points(out, 3, 3); }), [&](Chunk3dsWriter& out) {
        NodeFor(out, OBJECT_NODE_TAG, "M",
                [&](Chunk3dsWriter& o) { o.Bytes(TrackClaiming(c.tag, {c.key, c.key}, claimed)); });
      });
      EXPECT_EQ(LoadChecked(file), claimed == 2 ? SCENE_OK : SCENE_READ_FAILED)
          << std::hex << c.tag << std::dec << " claiming " << claimed;
      library.FreeScene(scene);
    }
  }
}

TEST_F(HostileFile, TrackBeforeAnyNodeHasNowhereToGo) {
  const auto file = FileWith(Object("M", [](Chunk3dsWriter& out) { Points(out, 3, 3); }), [](Chunk3dsWriter& out) {
    WriteTrack3ds(out, POS_TRACK_TAG, {.keys = {Key3ds::Vector(0, 0, 0, 0)}});
  });
  EXPECT_EQ(SCENE_NO_SCENE, LoadChecked(file));
}

TEST_F(HostileFile, UnknownChunksAndUnreadDataAreSkipped) {
  const auto file = FileWith(
      [](Chunk3dsWriter& out) {
        out.Chunk(0x7777, [&] { out.Bytes(std::vector<uint8_t>(40, 0xEE)); });
        Points(out, 5, 5);  // outside any object: nothing to fill
        out.Begin(MAT_ENTRY);
        out.Chunk(MAT_NAME, [&] { out.String("Wood"); });
        out.Begin(MAT_DIFFUSE);
        out.Chunk(COLOR_24, [&] { out.Bytes({255, 0, 0, 9, 9, 9, 9}); });  // longer than its colour
        out.End();
        out.End();
        Object("M", [](Chunk3dsWriter& o) {
          o.Chunk(0x4199, [&] { o.U32(12345); });
          Points(o, 3, 3);
        })(out);
      },
      [](Chunk3dsWriter& out) {
        out.Chunk(0xB00A, [&] { out.String("ignored"); });
        NodeFor(out, OBJECT_NODE_TAG, "M", [](Chunk3dsWriter& o) { o.Chunk(0xB027, [&] { o.U32(1); }); });
      });
  ASSERT_EQ(SCENE_OK, LoadChecked(file));
  EXPECT_EQ(1.0f, Find<SceneMaterial>("Wood", WORLD_MATERIAL)->diffuse.x);
  EXPECT_EQ(3, Find<SceneMesh>("M", WORLD_MESH)->vertexCount);
}

// Random damage anywhere: the reader either loads or reports, never crashes, and
// leaves nothing behind when it reports.
TEST_F(HostileFile, RandomDamageIsReportedOrSurvived) {
  const std::vector<uint8_t> whole = WriteScene3ds(SampleScene());
  std::mt19937 random(20001);
  std::uniform_int_distribution<size_t> position(0, whole.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 600; ++round) {
    std::vector<uint8_t> damaged = whole;
    const int changes = 1 + round % 4;
    for (int i = 0; i < changes; ++i) damaged[position(random)] = static_cast<uint8_t>(byte(random));
    LoadChecked(damaged);
    library.FreeScene(scene);
  }
}

}  // namespace
