// Chunk ids of the 3D Studio file format, shared by the reader and the writer.
//
// A chunk is a 16-bit id and a 32-bit length (counting the 6-byte header, the
// chunk's own data and all its sub-chunks), then its data, then its sub-chunks;
// all values little-endian.
#pragma once

#include <cstdint>

namespace chunk3ds {

constexpr uint32_t kHeaderSize = 6;
// File offset of the low byte of the mesh-data version in files laid out as
// 3D Studio writes them: M3DMAGIC header, M3D_VERSION chunk, MDATA header,
// MESH_VERSION header.
constexpr uint32_t kVersionOffset = 28;

// Values inside other chunks.
constexpr uint16_t COLOR_F = 0x0010;
constexpr uint16_t COLOR_24 = 0x0011;
constexpr uint16_t INT_PERCENTAGE = 0x0030;

// File structure.
constexpr uint16_t M3DMAGIC = 0x4D4D;
constexpr uint16_t M3D_VERSION = 0x0002;
constexpr uint16_t MDATA = 0x3D3D;
constexpr uint16_t MESH_VERSION = 0x3D3E;
constexpr uint16_t MASTER_SCALE = 0x0100;
constexpr uint16_t SOLID_BGND = 0x1200;
constexpr uint16_t AMBIENT_LIGHT = 0x2100;
constexpr uint16_t VIEWPORT_LAYOUT = 0x7001;
// Containers without data of their own that the reader walks into.
constexpr uint16_t UNNAMED_C23D = 0xC23D;
constexpr uint16_t UNNAMED_3DAA = 0x3DAA;
constexpr uint16_t UNNAMED_4F00 = 0x4F00;

// Objects.
constexpr uint16_t NAMED_OBJECT = 0x4000;
constexpr uint16_t N_TRI_OBJECT = 0x4100;
constexpr uint16_t POINT_ARRAY = 0x4110;
constexpr uint16_t POINT_FLAG_ARRAY = 0x4111;
constexpr uint16_t FACE_ARRAY = 0x4120;
constexpr uint16_t MSH_MAT_GROUP = 0x4130;
constexpr uint16_t TEX_VERTS = 0x4140;
constexpr uint16_t SMOOTH_GROUP = 0x4150;
constexpr uint16_t MESH_MATRIX = 0x4160;
constexpr uint16_t MESH_COLOR = 0x4165;
constexpr uint16_t MESH_TEXTURE_INFO = 0x4170;
constexpr uint16_t N_DIRECT_LIGHT = 0x4600;
constexpr uint16_t DL_SPOTLIGHT = 0x4610;
constexpr uint16_t N_CAMERA = 0x4700;

// Materials.
constexpr uint16_t MAT_ENTRY = 0xAFFF;
constexpr uint16_t MAT_NAME = 0xA000;
constexpr uint16_t MAT_AMBIENT = 0xA010;
constexpr uint16_t MAT_DIFFUSE = 0xA020;
constexpr uint16_t MAT_SPECULAR = 0xA030;
constexpr uint16_t MAT_SHININESS = 0xA040;
constexpr uint16_t MAT_SHIN2PCT = 0xA041;
constexpr uint16_t MAT_TRANSPARENCY = 0xA050;
constexpr uint16_t MAT_XPFALL = 0xA052;
constexpr uint16_t MAT_REFBLUR = 0xA053;
constexpr uint16_t MAT_TWO_SIDE = 0xA081;
constexpr uint16_t MAT_ADDITIVE = 0xA083;
constexpr uint16_t MAT_SELF_ILPCT = 0xA084;
constexpr uint16_t MAT_WIRE = 0xA085;
constexpr uint16_t MAT_DECAL = 0xA08C;
constexpr uint16_t MAT_SHADING = 0xA100;
constexpr uint16_t MAT_TEXMAP = 0xA200;
constexpr uint16_t MAT_REFLMAP = 0xA220;
constexpr uint16_t MAT_BUMPMAP = 0xA230;
constexpr uint16_t MAT_MAPNAME = 0xA300;
constexpr uint16_t MAT_MAP_TILING = 0xA351;
constexpr uint16_t MAT_MAP_USCALE = 0xA354;
constexpr uint16_t MAT_MAP_VSCALE = 0xA356;
constexpr uint16_t MAT_MAP_UOFFSET = 0xA358;
constexpr uint16_t MAT_MAP_VOFFSET = 0xA35A;
constexpr uint16_t MAT_MAP_ANG = 0xA35C;

// Keyframer.
constexpr uint16_t KFDATA = 0xB000;
constexpr uint16_t AMBIENT_NODE_TAG = 0xB001;
constexpr uint16_t OBJECT_NODE_TAG = 0xB002;
constexpr uint16_t CAMERA_NODE_TAG = 0xB003;
constexpr uint16_t TARGET_NODE_TAG = 0xB004;
constexpr uint16_t LIGHT_NODE_TAG = 0xB005;
constexpr uint16_t L_TARGET_NODE_TAG = 0xB006;
constexpr uint16_t SPOTLIGHT_NODE_TAG = 0xB007;
constexpr uint16_t KFSEG = 0xB008;
constexpr uint16_t NODE_HDR = 0xB010;
constexpr uint16_t INSTANCE_NAME = 0xB011;
constexpr uint16_t PIVOT = 0xB013;
constexpr uint16_t POS_TRACK_TAG = 0xB020;
constexpr uint16_t ROT_TRACK_TAG = 0xB021;
constexpr uint16_t SCL_TRACK_TAG = 0xB022;
constexpr uint16_t FOV_TRACK_TAG = 0xB023;
constexpr uint16_t ROLL_TRACK_TAG = 0xB024;
constexpr uint16_t COL_TRACK_TAG = 0xB025;
constexpr uint16_t MORPH_TRACK_TAG = 0xB026;
constexpr uint16_t HIDE_TRACK_TAG = 0xB029;
constexpr uint16_t NODE_ID = 0xB030;

// NODE_HDR's first flags word: the node is hidden in the keyframer.
constexpr uint16_t kNodeHiddenFlag = 0x0800;
// Track header flags: bit 1 repeats; bits 0 and 1 together loop.
constexpr uint16_t kTrackRepeat = 0x0002;
constexpr uint16_t kTrackLoop = 0x0003;
// Key header flags: which spline parameters follow, in this bit order.
constexpr uint16_t kKeyTension = 0x0001;
constexpr uint16_t kKeyContinuity = 0x0002;
constexpr uint16_t kKeyBias = 0x0004;
constexpr uint16_t kKeyEaseTo = 0x0008;
constexpr uint16_t kKeyEaseFrom = 0x0010;
// FACE_ARRAY face flags that become SceneFace::wrapFlags bits 0 and 1.
constexpr uint16_t kFaceWrapU = 0x0008;
constexpr uint16_t kFaceWrapV = 0x0010;

// Names of the keyframer's special nodes.
constexpr const char* kAmbientNodeName = "$AMBIENT$";
constexpr const char* kDummyNodeName = "$$$DUMMY";

}  // namespace chunk3ds
