// Loading a .3ds scene: the world pass, the motion pass and the normals of a
// generated scene of 100 meshes with 1,000 faces each (100,000 faces), read
// through XF from a scratch folder. Reports faces per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "io/xf.h"
#include "scene3ds/scene_model.h"
#include "support/test_files.h"
#include "writers/scene3ds_writer.h"

namespace {

constexpr int kMeshes = 100;
constexpr int kColumns = 25;  // quads per row of a mesh's grid
constexpr int kRows = 20;     // 25 x 20 quads = 1,000 faces

// A wavy grid of kColumns x kRows quads, each split into two faces.
Mesh3ds GridMesh(int index) {
  Mesh3ds mesh{.name = "Grid" + std::to_string(index)};
  for (int row = 0; row <= kRows; ++row) {
    for (int column = 0; column <= kColumns; ++column) {
      const float x = static_cast<float>(column), y = static_cast<float>(row);
      mesh.points.push_back({x + index * 30.0f, y, std::sin(x * 0.3f) * std::cos(y * 0.2f)});
      mesh.texCoords.emplace_back(x / kColumns, y / kRows);
    }
  }
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const auto corner = static_cast<uint16_t>(row * (kColumns + 1) + column);
      const auto above = static_cast<uint16_t>(corner + kColumns + 1);
      mesh.faces.push_back({corner, static_cast<uint16_t>(corner + 1), static_cast<uint16_t>(above + 1)});
      mesh.faces.push_back({corner, static_cast<uint16_t>(above + 1), above});
    }
  }
  return mesh;
}

Scene3dsFile LargeScene() {
  Scene3dsFile file;
  for (int i = 0; i < kMeshes; ++i) {
    file.objects.push_back(GridMesh(i));
    Node3ds node{.nodeId = i, .name = "Grid" + std::to_string(i)};
    node.tracks = {
        {chunk3ds::POS_TRACK_TAG, {.keys = {Key3ds::Vector(0, 0, 0, 0), Key3ds::Vector(50, 0, 0, 10)}}},
        {chunk3ds::ROT_TRACK_TAG, {.keys = {Key3ds::Rotation(0, 0, 0, 0, 1), Key3ds::Rotation(50, 1, 0, 0, 1)}}},
        {chunk3ds::SCL_TRACK_TAG, {.keys = {Key3ds::Vector(0, 1, 1, 1)}}}};
    file.nodes.push_back(node);
  }
  return file;
}

void BM_LoadScene(benchmark::State& state) {
  TempDir dir;
  dir.Write("large.3ds", WriteScene3ds(LargeScene()));
  XF_SetSearchPath(dir.Path().string().c_str());
  Scene3DS library(SCENE_HIERARCHY | SCENE_NORMALS);
  SceneData* scene = nullptr;
  library.AllocScene(&scene);
  for (auto _ : state) {
    if (library.Load("large.3ds", scene) != SCENE_OK) {
      state.SkipWithError("the generated scene did not load");
      break;
    }
    library.FreeScene(scene);
  }
  delete scene;
  state.SetItemsProcessed(state.iterations() * kMeshes * kColumns * kRows * 2);
  state.SetLabel("100 meshes, 100,000 faces, with normals");
}

BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

}  // namespace
