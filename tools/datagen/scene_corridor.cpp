// 3d/makai.3ds: a corridor of octagonal gates on stone rails, with pylons beside
// it and pipes overhead, seen by "Camera01" flying down it. The stage loops the
// animation every 100 frames; in that time the camera moves exactly two segments
// and each gate turns one side of its octagon, so the loop shows no seam.
// Units: the stage draws 1 unit as 0.01, and its fog thickens from about 300 units.
#include <cmath>
#include <cstdio>
#include <string>

#include "scene_kit.h"
#include "scenes.h"

namespace {

constexpr float kSpacing = 200;       // one corridor segment
constexpr int kFirstSegment = -3, kLastSegment = 12;
constexpr uint32_t kLoopFrames = 100;
constexpr float kTile = 0.01f;         // texture repeats per unit
constexpr float kPi = 3.14159265f;

std::string Numbered(const char* stem, int n) {
  char name[16];
  std::snprintf(name, sizeof name, "%s%02d", stem, n);
  return name;
}

struct Corridor {
  Scene3dsFile file;
  int nextNode = 0;

  void Add(const MeshBuilder& shape, const std::string& name, Point3ds origin, const char* material, Track3ds position,
           Track3ds rotation) {
    file.objects.push_back(shape.Mesh(name, origin, material));
    file.nodes.push_back(ObjectNode(nextNode++, name, -1, std::move(position), std::move(rotation)));
  }
  void Still(const MeshBuilder& shape, const std::string& name, Point3ds origin, const char* material) {
    Add(shape, name, origin, material, MakeTrack({Key3ds::Vector(0, origin.x, origin.y, origin.z)}), StillRotation());
  }
};

// One segment: a turning gate, two rails and a deck below, a pylon beside and,
// every other segment, a pipe overhead that sinks and rises.
void Segment(Corridor& corridor, int index) {
  const int n = index - kFirstSegment;
  const float y = index * kSpacing;
  const float turn = (index % 2 == 0 ? 1.0f : -1.0f) * kPi / 8;  // half a side per 50 frames

  MeshBuilder gate;
  gate.Ring({0, 0, 0}, 130, 14, 8, kTile);
  corridor.Add(gate, Numbered("Ring5_", n), {0, y, 0}, "Panels", MakeTrack({Key3ds::Vector(0, 0, y, 0)}),
               MakeTrack({Key3ds::Rotation(0, 0, 0, 1, 0), Key3ds::Rotation(50, turn, 0, 1, 0),
                          Key3ds::Rotation(kLoopFrames, turn, 0, 1, 0)},
                         chunk3ds::kTrackRepeat));

  MeshBuilder rails;
  rails.Box({-70, 0, 0}, {12, kSpacing / 2, 10}, kTile);
  rails.Box({70, 0, 0}, {12, kSpacing / 2, 10}, kTile);
  corridor.Still(rails, Numbered("Beam_", n), {0, y + kSpacing / 2, -100}, "Stone");

  MeshBuilder deck;
  deck.Box({0, 0, 0}, {58, kSpacing / 2, 4}, kTile);
  corridor.Still(deck, Numbered("Deck_", n), {0, y + kSpacing / 2, -112}, "Stone");

  MeshBuilder pylon;
  pylon.Cylinder({0, 0, -160}, 14, 320, 8, kTile);
  corridor.Still(pylon, Numbered("Pylon", n), {index % 2 == 0 ? 175.0f : -175.0f, y + kSpacing / 2, 0}, "Stone");

  if (index % 2 == 0) {
    MeshBuilder pipe;
    pipe.Box({0, 0, 0}, {125, 6, 6}, kTile);
    const float x = 0, py = y + kSpacing / 2, z = 100;
    corridor.Add(pipe, Numbered("Pipe5_", n), {x, py, z}, "Panels",
                 MakeTrack({Key3ds::Vector(0, x, py, z), Key3ds::Vector(50, x, py, z - 25).Tcb(0, 0, 0, 0.5f, 0.5f),
                            Key3ds::Vector(kLoopFrames, x, py, z)},
                           chunk3ds::kTrackRepeat),
                 StillRotation());
  }
}

// The camera flies two segments per loop, swaying from side to side; its target
// runs 300 units ahead, swaying the other way.
void Camera(Corridor& corridor) {
  Camera3ds camera;
  camera.name = "Camera01";
  camera.position = {0, 0, 10};
  camera.target = {0, 300, 0};
  camera.lens = 35;
  corridor.file.objects.push_back(camera);
  const float sway[] = {0, 30, 0, -30, 0};
  const float bob[] = {10, -10, 10, -10, 10};
  std::vector<Key3ds> eye, target;
  for (int i = 0; i < 5; ++i) {
    const auto frame = static_cast<uint32_t>(i * kLoopFrames / 4);
    const float y = i * kSpacing / 2;
    eye.push_back(Key3ds::Vector(frame, sway[i], y, bob[i]).Tcb(0.1f, 0, 0));
    target.push_back(Key3ds::Vector(frame, -sway[i] * 0.6f, y + 300, 0));
  }
  corridor.file.nodes.push_back(CameraNode(corridor.nextNode++, camera.name, MakeTrack(eye)));
  corridor.file.nodes.push_back(TargetNode(corridor.nextNode++, camera.name, MakeTrack(target)));
}

}  // namespace

void MakeCorridorScene(DataSet& data) {
  Corridor corridor;
  corridor.file.frameStart = 0;
  corridor.file.frameEnd = kLoopFrames + 1;  // the stage plays frames up to 100 itself
  corridor.file.materials = {TexturedMaterial("Panels", "makai1.jpg", {0.7f, 0.7f, 0.75f}),
                             TexturedMaterial("Stone", "makai2.jpg", {0.6f, 0.55f, 0.5f})};
  Light3ds light;
  light.name = "Omni01";
  light.position = {0, 200, 300};
  corridor.file.objects.push_back(light);
  for (int index = kFirstSegment; index <= kLastSegment; ++index) Segment(corridor, index);
  Camera(corridor);
  data.AddFile("3d/makai.3ds", WriteScene3ds(corridor.file));
}
