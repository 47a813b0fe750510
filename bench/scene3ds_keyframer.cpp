// Posing a scene: SetFrame + Update of a 100-node hierarchy (ten chains of ten
// objects), each node with multi-key position, rotation and scale splines,
// stepping through the frames as a stage does. Reports nodes per second.
//
// Figure keyframer_vs_lib3ds: the same scene posed at 1,000 frames spread over
// its range, by SetFrame + Update and by lib3ds_file_eval, in turn.
#include <benchmark/benchmark.h>
#include <lib3ds/file.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "figures.h"
#include "io/xf.h"
#include "scene3ds/scene_model.h"
#include "support/test_files.h"
#include "writers/scene3ds_writer.h"

namespace {

// Ten chains of ten nodes, 100 in all; kFrames is the last frame of the animation range.
constexpr int kChains = 10;
constexpr int kDepth = 10;
constexpr int kNodes = kChains * kDepth;
constexpr int kFrames = 300;

// Builds a looping track of nine keys, k from 0 to 8, at frame k * kFrames / 8 in integer
// arithmetic (0, 37, 75, 112, ... 300). The value k % 3 runs 0, 1, 2, 0, ..., so neighbouring keys
// always differ.
Track3ds EightKeys(bool rotation) {
  Track3ds track{.flags = chunk3ds::kTrackLoop};
  for (int k = 0; k <= 8; ++k) {
    const auto frame = static_cast<uint32_t>(k * kFrames / 8);
    const float wave = static_cast<float>(k % 3);
    track.keys.push_back(rotation ? Key3ds::Rotation(frame, 0.4f, 0, wave, 1).Tcb(0.2f, 0, 0)
                                  : Key3ds::Vector(frame, wave, 1, wave * 0.5f + 1).Tcb(0, 0.3f, 0.1f, 0.2f, 0.2f));
  }
  return track;
}

// Each node i gets a one-triangle mesh of the same name and i - 1 as its parent. A node where i %
// kDepth is 0 starts a chain as a root instead: node 23 hangs under node 22, and node 20 is a
// root.
Scene3dsFile Hierarchy() {
  Scene3dsFile file;
  file.frameEnd = kFrames;
  for (int i = 0; i < kNodes; ++i) {
    const std::string name = "Part" + std::to_string(i);
    file.objects.push_back(Mesh3ds{.name = name, .points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, .faces = {{0, 1, 2}}});
    const bool chainStart = i % kDepth == 0;
    Node3ds node{.nodeId = i, .name = name, .parent = static_cast<int16_t>(chainStart ? -1 : i - 1)};
    node.tracks = {{chunk3ds::POS_TRACK_TAG, EightKeys(false)},
                   {chunk3ds::ROT_TRACK_TAG, EightKeys(true)},
                   {chunk3ds::SCL_TRACK_TAG, EightKeys(false)}};
    file.nodes.push_back(node);
  }
  return file;
}

void BM_SetFrameAndUpdate(benchmark::State& state) {
  TempDir dir;
  // The scene is written to a scratch folder that the XF search path points at, so Load takes the
  // bare name.
  dir.Write("tree.3ds", WriteScene3ds(Hierarchy()));
  XF_SetSearchPath(dir.Path().string().c_str());
  // state.range(0) is the flags value given by Arg below.
  Scene3DS library(static_cast<int>(state.range(0)));
  SceneData* scene = nullptr;
  library.AllocScene(&scene);
  if (library.Load("tree.3ds", scene) != SCENE_OK) state.SkipWithError("the generated scene did not load");
  float frame = 0;
  for (auto _ : state) {
    library.SetFrame(frame);
    library.Update();
    frame += 0.5f;  // a 60 Hz display at 30 frames per second of animation
    if (frame >= kFrames) frame = 0;
  }
  library.FreeScene(scene);
  delete scene;
  // Each iteration poses all kNodes nodes, so the rate reads as nodes per second.
  state.SetItemsProcessed(state.iterations() * kNodes);
}

BENCHMARK(BM_SetFrameAndUpdate)
    ->Arg(SCENE_HIERARCHY | SCENE_NORMALS)
    ->Arg(SCENE_HIERARCHY | SCENE_NORMALS | SCENE_SLERP)
    ->ArgName("flags")
    ->Unit(benchmark::kMicrosecond);

constexpr int kPosedFrames = 1000;
constexpr int kFigureRounds = 15;

// Spreads kPosedFrames frames evenly from 0 to just under kFrames: i = 500 gives 150, and i = 999
// gives 299.7.
float PosedFrame(int i) { return static_cast<float>(i) * kFrames / kPosedFrames; }

void MeasureKeyframerFigure() {
  TempDir dir;
  const std::filesystem::path file = dir.Write("tree.3ds", WriteScene3ds(Hierarchy()));
  XF_SetSearchPath(dir.Path().string().c_str());
  Scene3DS library(SCENE_HIERARCHY);
  SceneData* scene = nullptr;
  library.AllocScene(&scene);
  // lib3ds reads the same file by its disk path, not through XF.
  Lib3dsFile* peerFile = lib3ds_file_load(file.c_str());
  if (library.Load("tree.3ds", scene) != SCENE_OK || peerFile == nullptr) {
    std::fprintf(stderr, "the generated scene did not load\n");
    std::exit(1);
  }
  // Each contender runs once per round for kFigureRounds rounds. seconds[0] is ours and seconds[1]
  // is lib3ds's, each the median of processor time.
  const std::vector<double> seconds = MedianCpuSecondsInTurn(
      kFigureRounds, {[&library] {
                        for (int i = 0; i < kPosedFrames; ++i) {
                          library.SetFrame(PosedFrame(i));
                          library.Update();
                        }
                      },
                      [peerFile] {
                        for (int i = 0; i < kPosedFrames; ++i) lib3ds_file_eval(peerFile, PosedFrame(i));
                      }});
  lib3ds_file_free(peerFile);
  library.FreeScene(scene);
  delete scene;
  std::printf("(%d nodes posed at %d frames)\n", kNodes, kPosedFrames);
  // Reported in milliseconds; the printed ratio is lib3ds's time over ours.
  ReportComparison("keyframer_vs_lib3ds", seconds[0] * 1e3, "lib3ds", seconds[1] * 1e3, "ms");
}

const bool kFigures = RegisterFigures(MeasureKeyframerFigure);

}  // namespace
