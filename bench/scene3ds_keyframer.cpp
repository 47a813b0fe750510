// Posing a scene: SetFrame + Update of a 100-node hierarchy (ten chains of ten
// objects), each node with multi-key position, rotation and scale splines,
// stepping through the frames as a stage does. Reports nodes per second.
#include <benchmark/benchmark.h>

#include <string>

#include "io/xf.h"
#include "scene3ds/scene_model.h"
#include "support/test_files.h"
#include "writers/scene3ds_writer.h"

namespace {

constexpr int kChains = 10;
constexpr int kDepth = 10;
constexpr int kNodes = kChains * kDepth;
constexpr int kFrames = 300;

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
  dir.Write("tree.3ds", WriteScene3ds(Hierarchy()));
  XF_SetSearchPath(dir.Path().string().c_str());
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
  state.SetItemsProcessed(state.iterations() * kNodes);
}

BENCHMARK(BM_SetFrameAndUpdate)
    ->Arg(SCENE_HIERARCHY | SCENE_NORMALS)
    ->Arg(SCENE_HIERARCHY | SCENE_NORMALS | SCENE_SLERP)
    ->ArgName("flags")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
