// Real 3D Studio files, as 3D Studio's exporters wrote them: every .3ds of
// Debian's assimp-testmodels (installed by scripts/install-deps.sh).
//
// A .3ds file stores each mesh's points in world space; the reader moves them into
// the object's own frame, and the keyframer's matrix must put them back at the
// frame the file was saved at. The stored points and that frame are read here
// straight from the chunks, apart from the library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "io/xf.h"
#include "scene3ds/chunk_ids.h"
#include "scene3ds/scene_model.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

const fs::path kModels = "/usr/share/assimp/models";

// A pose may miss a stored point by this share of the mesh's size (its box's diagonal).
constexpr float kMostMiss = 0.01f;

// 3ds Max's exporter, which wrote the files of this package, keeps the keyframer's
// current time in ticks: 4800 a second, 160 a frame at 30 frames a second.
constexpr uint32_t kTicksPerFrame = 160;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::vector<fs::path> RealFiles() {
  std::vector<fs::path> files;
  if (!fs::is_directory(kModels)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(kModels)) {
    if (entry.is_regular_file() && Lower(entry.path().extension().string()) == ".3ds") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Files of the package's "invalid" folder are broken on purpose.
bool IsBrokenOnPurpose(const fs::path& file) { return file.parent_path().filename() == "invalid"; }

// ---- The file as stored ----

struct StoredScene {
  std::map<std::string, std::vector<Vec3>> points;  // per named object, in the library's Y-up axes
  bool hasSavedTime = false;
  uint32_t savedTime = 0;  // KFCURTIME
  uint32_t frameStart = 0, frameEnd = 0;  // KFSEG
  std::vector<uint32_t> trackKeyCounts;  // of every track of every node
};

class ChunkWalk {
 public:
  explicit ChunkWalk(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}

  StoredScene Read() {
    Walk(0, bytes_.size());
    return scene_;
  }

 private:
  uint32_t U16(size_t at) const { return bytes_[at] | bytes_[at + 1] << 8; }
  uint32_t U32(size_t at) const { return U16(at) | U16(at + 2) << 16; }
  float Float(size_t at) const {
    const uint32_t bits = U32(at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  // A file point (x, y, z) is (x, z, -y) in the library's axes.
  void ReadPoints(size_t at, size_t end) {
    const uint32_t count = U16(at);
    ASSERT_LE(at + 2 + count * 12, end) << "a point array longer than its chunk";
    std::vector<Vec3>& points = scene_.points[object_];
    for (uint32_t i = 0; i < count; ++i) {
      const size_t point = at + 2 + i * 12;
      points.push_back({Float(point), Float(point + 8), -Float(point + 4)});
    }
  }

  void Walk(size_t at, size_t end) {
    using namespace chunk3ds;
    while (at + 6 <= end) {
      const uint32_t id = U16(at);
      const uint32_t length = U32(at + 2);
      if (length < 6 || at + length > end) return;
      const size_t data = at + 6;
      const size_t next = at + length;
      if (id == M3DMAGIC || id == MDATA || id == KFDATA || id == N_TRI_OBJECT || IsNodeTag(id)) {
        Walk(data, next);
      } else if (id == NAMED_OBJECT) {
        const auto* name = reinterpret_cast<const char*>(&bytes_[data]);
        object_.assign(name, strnlen(name, next - data));
        Walk(data + object_.size() + 1, next);
      } else if (id == POINT_ARRAY) {
        ReadPoints(data, next);
      } else if (id == kKeyframerTime && length >= 10) {
        scene_.hasSavedTime = true;
        scene_.savedTime = U32(data);
      } else if (id == KFSEG && length >= 14) {
        scene_.frameStart = U32(data);
        scene_.frameEnd = U32(data + 4);
      } else if (IsTrackTag(id) && length >= 20) {
        scene_.trackKeyCounts.push_back(U32(data + 10));  // after the flags and 8 unused bytes
      }
      at = next;
    }
  }

  static bool IsNodeTag(uint32_t id) { return id >= chunk3ds::AMBIENT_NODE_TAG && id <= chunk3ds::SPOTLIGHT_NODE_TAG; }
  static bool IsTrackTag(uint32_t id) { return id >= chunk3ds::POS_TRACK_TAG && id <= chunk3ds::HIDE_TRACK_TAG; }

  static constexpr uint16_t kKeyframerTime = 0xB009;  // KFCURTIME

  const std::vector<unsigned char>& bytes_;
  StoredScene scene_;
  std::string object_;
};

// ---- Loading through the library ----

class RealFile : public ::testing::TestWithParam<fs::path> {
 protected:
  void SetUp() override {
    XF_SetSearchPath(GetParam().parent_path().string().c_str());
    ASSERT_EQ(SCENE_OK, library_.AllocScene(&scene_));
  }

  void TearDown() override {
    library_.FreeScene(scene_);
    delete scene_;
    XF_SetSearchPath("");
  }

  int Load() { return library_.Load(GetParam().filename().string().c_str(), scene_); }

  Scene3DS library_{SCENE_HIERARCHY | SCENE_NORMALS};
  SceneData* scene_ = nullptr;
};

float Diagonal(const std::vector<Vec3>& points) {
  Vec3 low = points[0], high = points[0];
  for (const Vec3& p : points) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  return Length(high - low);
}

// The farthest any posed vertex lies from where the file stored it.
float WorstMiss(const SceneMesh& mesh, const std::vector<Vec3>& stored) {
  float worst = 0;
  for (int i = 0; i < mesh.vertexCount; ++i) {
    worst = std::max(worst, Length(Transform(mesh.matrix, mesh.vertices[i].position) - stored[i]));
  }
  return worst;
}

TEST(RealFiles, ThePackageIsInstalled) {
  ASSERT_FALSE(RealFiles().empty()) << "no .3ds under " << kModels << ": install assimp-testmodels (scripts/install-deps.sh)";
}

// The version rule (byte 28 below 2) is a deliberate gate; every other file loads,
// and those broken on purpose are refused without harm.
TEST_P(RealFile, LoadsUnlessTheVersionRuleRefusesIt) {
  const int result = Load();
  if (IsBrokenOnPurpose(GetParam())) {
    EXPECT_NE(SCENE_OK, result);
  } else if (result == SCENE_BAD_VERSION) {
    std::printf("refused by the version rule: %s\n", GetParam().string().c_str());
  } else {
    EXPECT_EQ(SCENE_OK, result);
  }
}

class WholeFile : public RealFile {};

// Poses the scene at `frame` and holds every posed mesh to the points the file stored.
void ExpectEveryMeshOnItsStoredPoints(Scene3DS& library, const SceneData& scene, const StoredScene& stored,
                                      float frame) {
  ASSERT_EQ(SCENE_OK, library.SetFrame(frame));
  ASSERT_EQ(SCENE_OK, library.Update());
  int posed = 0;
  for (const KeyNode* node = scene.nodeHead; node != nullptr; node = node->next) {
    const auto* mesh = static_cast<const SceneMesh*>(node->object);
    if (node->kind != NODE_OBJECT || mesh == nullptr || mesh->vertexCount == 0) continue;
    const auto points = stored.points.find(mesh->name);
    ASSERT_NE(stored.points.end(), points) << mesh->name;
    ASSERT_EQ(static_cast<size_t>(mesh->vertexCount), points->second.size()) << mesh->name;
    const float size = Diagonal(points->second);
    EXPECT_LE(WorstMiss(*mesh, points->second), kMostMiss * size) << mesh->name << " at frame " << frame;
    ++posed;
  }
  std::printf("%d posed meshes at frame %g\n", posed, frame);
}

TEST_P(WholeFile, PosesEveryMeshWhereTheFileStoredItAtTheSavedFrame) {
  const int result = Load();
  if (result == SCENE_BAD_VERSION) return;  // the loading test names it
  ASSERT_EQ(SCENE_OK, result);
  if (scene_->nodeHead == nullptr) {
    EXPECT_EQ(SCENE_NO_SCENE, library_.Update()) << "a file without a keyframer has nothing to pose";
    return;
  }
  const StoredScene stored = ChunkWalk(ReadFileBytes(GetParam())).Read();
  ASSERT_TRUE(stored.hasSavedTime) << "a keyframer without its current time";
  ASSERT_EQ(0u, stored.savedTime % kTicksPerFrame) << "not in 3ds Max's ticks";
  ExpectEveryMeshOnItsStoredPoints(library_, *scene_, stored, static_cast<float>(stored.savedTime / kTicksPerFrame));
}

// Where every track holds one key nothing moves: the pose at any frame of the
// segment is the points the file stored.
class StillFile : public RealFile {};

TEST_P(StillFile, PosesEveryMeshOnItsStoredPointsAtAnyFrame) {
  ASSERT_EQ(SCENE_OK, Load());
  const StoredScene stored = ChunkWalk(ReadFileBytes(GetParam())).Read();
  ASSERT_LT(stored.frameStart, stored.frameEnd);
  const uint32_t middle = (stored.frameStart + stored.frameEnd) / 2;
  for (uint32_t frame : {stored.frameStart, middle, stored.frameEnd - 1}) {
    ExpectEveryMeshOnItsStoredPoints(library_, *scene_, stored, static_cast<float>(frame));
  }
}

std::string TestNameOf(const ::testing::TestParamInfo<fs::path>& info) {
  std::string name = info.param.parent_path().filename().string() + "_" + info.param.filename().string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

std::vector<fs::path> WholeFiles() {
  std::vector<fs::path> files = RealFiles();
  std::erase_if(files, IsBrokenOnPurpose);
  return files;
}

INSTANTIATE_TEST_SUITE_P(AssimpTestModels, RealFile, ::testing::ValuesIn(RealFiles()), TestNameOf);
// Files whose keyframer has tracks, each of one key.
std::vector<fs::path> StillFiles() {
  std::vector<fs::path> files = WholeFiles();
  std::erase_if(files, [](const fs::path& file) {
    const std::vector<uint32_t> counts = ChunkWalk(ReadFileBytes(file)).Read().trackKeyCounts;
    return counts.empty() || std::any_of(counts.begin(), counts.end(), [](uint32_t keys) { return keys != 1; });
  });
  return files;
}

INSTANTIATE_TEST_SUITE_P(AssimpTestModels, WholeFile, ::testing::ValuesIn(WholeFiles()), TestNameOf);
INSTANTIATE_TEST_SUITE_P(AssimpTestModels, StillFile, ::testing::ValuesIn(StillFiles()), TestNameOf);

}  // namespace
