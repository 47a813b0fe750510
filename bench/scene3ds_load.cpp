// Loading a .3ds scene: the world pass, the motion pass and the normals of a
// generated scene of 100 meshes with 1,000 faces each (100,000 faces), read
// through XF from a scratch folder. Reports faces per second.
//
// Figures scene_load_vs_lib3ds and scene_load_vs_assimp: the data set's four
// scenes and two generated ones of 100,000 faces (100 meshes of 1,000 faces,
// 10 of 10,000), each loaded with its normals, by us and by each peer in turn.
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <lib3ds/file.h>
#include <lib3ds/mesh.h>

#include <assimp/Importer.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data_set.h"
#include "figures.h"
#include "io/xf.h"
#include "scene3ds/scene_model.h"
#include "support/test_files.h"
#include "writers/scene3ds_writer.h"

namespace {

constexpr int kMeshes = 100;
constexpr int kColumns = 25;  // quads per row of a mesh's grid
constexpr int kRows = 20;     // 25 x 20 quads = 1,000 faces

// A grid of quads, each split into two faces: columns x rows quads.
struct GridSize {
  int columns;
  int rows;
};

// A wavy grid of kColumns x kRows quads (or `size`), each split into two faces.
Mesh3ds GridMesh(int index, GridSize size = {kColumns, kRows}) {
  const auto [columns, rows] = size;
  Mesh3ds mesh{.name = "Grid" + std::to_string(index)};
  for (int row = 0; row <= rows; ++row) {
    for (int column = 0; column <= columns; ++column) {
      const float x = static_cast<float>(column), y = static_cast<float>(row);
      mesh.points.push_back({x + index * (columns + 5.0f), y, std::sin(x * 0.3f) * std::cos(y * 0.2f)});
      mesh.texCoords.emplace_back(x / columns, y / rows);
    }
  }
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const auto corner = static_cast<uint16_t>(row * (columns + 1) + column);
      const auto above = static_cast<uint16_t>(corner + columns + 1);
      mesh.faces.push_back({corner, static_cast<uint16_t>(corner + 1), static_cast<uint16_t>(above + 1)});
      mesh.faces.push_back({corner, static_cast<uint16_t>(above + 1), above});
    }
  }
  return mesh;
}

Scene3dsFile LargeScene(int meshes = kMeshes, GridSize size = {kColumns, kRows}) {
  Scene3dsFile file;
  for (int i = 0; i < meshes; ++i) {
    file.objects.push_back(GridMesh(i, size));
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

void LoadWithUs(const std::string& name) {
  Scene3DS library(SCENE_HIERARCHY | SCENE_NORMALS);
  SceneData* scene = nullptr;
  library.AllocScene(&scene);
  if (library.Load(name.c_str(), scene) != SCENE_OK) {
    std::fprintf(stderr, "we could not load %s\n", name.c_str());
    std::exit(1);
  }
  library.FreeScene(scene);
  delete scene;
}

void LoadWithLib3ds(const std::string& path) {
  Lib3dsFile* file = lib3ds_file_load(path.c_str());
  if (file == nullptr) {
    std::fprintf(stderr, "lib3ds could not load %s\n", path.c_str());
    std::exit(1);
  }
  for (Lib3dsMesh* mesh = file->meshes; mesh != nullptr; mesh = mesh->next) {
    const std::unique_ptr<Lib3dsVector[]> normals(new Lib3dsVector[static_cast<size_t>(mesh->faces) * 3]);
    lib3ds_mesh_calculate_normals(mesh, normals.get());
  }
  lib3ds_file_free(file);
}

void LoadWithAssimp(const std::string& path) {
  // Its 3DS importer makes the normals without being asked.
  Assimp::Importer importer;
  if (importer.ReadFile(path, 0) == nullptr) {
    std::fprintf(stderr, "assimp could not load %s\n", path.c_str());
    std::exit(1);
  }
}

constexpr int kFigureRounds = 7;

void MeasureSceneFigures() {
  TempDir dir;
  dir.Write("large.3ds", WriteScene3ds(LargeScene()));
  dir.Write("wide.3ds", WriteScene3ds(LargeScene(10, {100, 50})));  // 10 meshes of 10,000 faces
  XF_SetSearchPath((dir.Path().string() + ";" + DataFolder()).c_str());
  std::vector<std::string> names = DataFiles(".3ds");
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(DataPath(name));
  for (const char* generated : {"large.3ds", "wide.3ds"}) {
    names.push_back(generated);
    paths.push_back((dir.Path() / generated).string());
  }
  const std::vector<double> seconds = MedianCpuSecondsInTurn(
      kFigureRounds, {[&names] { for (const std::string& name : names) LoadWithUs(name); },
                      [&paths] { for (const std::string& path : paths) LoadWithLib3ds(path); },
                      [&paths] { for (const std::string& path : paths) LoadWithAssimp(path); }});
  std::printf("(%zu scenes: the data set's and two of 100,000 faces, with normals)\n", names.size());
  ReportComparison("scene_load_vs_lib3ds", seconds[0] * 1e3, "lib3ds", seconds[1] * 1e3, "ms");
  ReportComparison("scene_load_vs_assimp", seconds[0] * 1e3, "assimp", seconds[2] * 1e3, "ms");
}

const bool kFigures = RegisterFigures(MeasureSceneFigures);

}  // namespace
