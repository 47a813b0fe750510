// The .3ds writer's bytes: chunk headers and backfilled lengths, the layout that
// puts the mesh version at offset 28, and key headers that carry only the spline
// parameters that are set.
#include "writers/scene3ds_writer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace chunk3ds;

// Reads a little-endian 16-bit value, low byte first.
uint16_t U16At(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// Builds a 32-bit little-endian value from two 16-bit halves, low half first.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset) {
  return U16At(bytes, offset) | static_cast<uint32_t>(U16At(bytes, offset + 2)) << 16;
}

// Copies the four bytes into a float with memcpy, reading them as the float's own bit pattern
// without an aliasing cast.
float FloatAt(const std::vector<uint8_t>& bytes, size_t offset) {
  const uint32_t bits = U32At(bytes, offset);
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

// A chunk header is a 2-byte id then a 4-byte length that includes the header itself. The inner
// chunk is 6 + 2 = 8 bytes, and the outer one is 6 + 8 + 3 ("hi" plus its terminator) = 17.
TEST(Chunk3dsWriter, BackfillsNestedLengthsLittleEndian) {
  Chunk3dsWriter out;
  out.Begin(0x1234);
  out.Chunk(0xABCD, [&] { out.U16(0x0102); });
  out.String("hi");
  out.End();
  const std::vector<uint8_t>& bytes = out.bytes();
  ASSERT_EQ(6u + 8u + 3u, bytes.size());
  EXPECT_EQ(0x1234, U16At(bytes, 0));
  EXPECT_EQ(17u, U32At(bytes, 2));
  EXPECT_EQ(0xABCD, U16At(bytes, 6));
  EXPECT_EQ(8u, U32At(bytes, 8));
  EXPECT_EQ(0x02, bytes[12]);
  EXPECT_EQ(0, bytes[16]);  // the string's terminator
}

// The offsets follow from 6-byte headers. M3DMAGIC sits at 0 and M3D_VERSION at 6, with its 4-byte
// value at 12. MDATA sits at 16 and MESH_VERSION at 22, with its value at 28.
TEST(WriteScene3ds, PutsTheMeshVersionAtOffset28) {
  Scene3dsFile file;
  file.version = 3;
  file.meshVersion = 0x0203;
  const std::vector<uint8_t> bytes = WriteScene3ds(file);
  EXPECT_EQ(M3DMAGIC, U16At(bytes, 0));
  EXPECT_EQ(bytes.size(), U32At(bytes, 2));
  EXPECT_EQ(M3D_VERSION, U16At(bytes, 6));
  EXPECT_EQ(MDATA, U16At(bytes, 16));
  EXPECT_EQ(MESH_VERSION, U16At(bytes, 22));
  EXPECT_EQ(0x03, bytes[kVersionOffset]);
  // Checking the first byte and the whole word shows the mesh version is stored as a little-endian
  // 32-bit value.
  EXPECT_EQ(0x0203u, U32At(bytes, kVersionOffset));
}

TEST(WriteScene3ds, LeavesTheKeyframerOutWhenAsked) {
  Scene3dsFile file;
  file.hasKeyframer = false;
  const std::vector<uint8_t> bytes = WriteScene3ds(file);
  // MDATA starts at 16 with its length at 18, so without a keyframer MDATA must run to the end of
  // the file.
  const uint32_t mdataEnd = 16 + U32At(bytes, 18);
  EXPECT_EQ(bytes.size(), mdataEnd);
}

// Only continuity and ease-from are set, so the key is a 4-byte frame, 2-byte flags, two floats,
// then three position floats. After the 14-byte track header, that gives 4 + 2 + 8 + 12 = 26
// bytes.
TEST(WriteTrack3ds, KeyHeadersCarryOnlyTheParametersThatAreSet) {
  Chunk3dsWriter out;
  WriteTrack3ds(out, POS_TRACK_TAG,
                {.flags = kTrackLoop, .keys = {Key3ds::Vector(70, 1, 2, 3).Tcb(0, 0.5f, 0, 0, 0.25f)}});
  const std::vector<uint8_t>& bytes = out.bytes();
  EXPECT_EQ(kTrackLoop, U16At(bytes, 6));
  EXPECT_EQ(1, U16At(bytes, 6 + 10));  // key count
  const size_t key = 6 + 14;
  EXPECT_EQ(70u, U32At(bytes, key));
  EXPECT_EQ(kKeyContinuity | kKeyEaseFrom, U16At(bytes, key + 4));
  EXPECT_FLOAT_EQ(0.5f, FloatAt(bytes, key + 6));
  EXPECT_FLOAT_EQ(0.25f, FloatAt(bytes, key + 10));
  EXPECT_FLOAT_EQ(1.0f, FloatAt(bytes, key + 14));
  EXPECT_EQ(bytes.size(), key + 26);
}

// Each hide key is a bare 4-byte frame, so the second frame sits 4 bytes into the keys. A morph
// key is frame, flags, then the name with its terminator.
TEST(WriteTrack3ds, HideKeysAreBareFramesAndMorphKeysNames) {
  Chunk3dsWriter hide;
  WriteTrack3ds(hide, HIDE_TRACK_TAG, {.keys = {Key3ds::Hide(5), Key3ds::Hide(9)}});
  EXPECT_EQ(6u + 14u + 8u, hide.bytes().size());
  EXPECT_EQ(9u, U32At(hide.bytes(), 6 + 14 + 4));

  Chunk3dsWriter morph;
  WriteTrack3ds(morph, MORPH_TRACK_TAG, {.keys = {Key3ds::Morph(0, "Blob")}});
  const std::vector<uint8_t>& bytes = morph.bytes();
  EXPECT_EQ(6u + 14u + 4u + 2u + 5u, bytes.size());
  EXPECT_EQ(0, std::memcmp("Blob", &bytes[6 + 14 + 6], 5));
}

}  // namespace
