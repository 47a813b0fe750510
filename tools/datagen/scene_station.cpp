// 3d/space_construct.3ds: a station under construction. A dummy carries the
// whole station round once in 360 frames; on it a hub, a ring, four arms each
// turned to its own side, and at each arm's end a panel that turns about the arm
// (rotations nested three deep). A scaffold is hidden in the keyframer (its node
// header's hidden flag) but still carries the beacon placed on it. "Camera01"
// circles the station once per loop. The stage draws 1 unit as 0.01, unlit, with
// space.jpg's grey as transparency.
#include <cmath>
#include <string>

#include "scene_kit.h"
#include "scenes.h"

namespace {

constexpr uint32_t kLoopFrames = 360;
constexpr float kPi = 3.14159265f;
constexpr float kTile = 1.0f / 120;

enum Node : int { kStation, kHub, kRing, kArm1, kPanel1 = kArm1 + 4, kScaffold = kPanel1 + 4, kBeacon, kCamera, kTarget };

// A whole number of turns about `axis` in four steps over the loop.
Track3ds Turning(Point3ds axis, float turns) {
  std::vector<Key3ds> keys{Key3ds::Rotation(0, 0, axis.x, axis.y, axis.z)};
  for (uint32_t frame = 90; frame <= kLoopFrames; frame += 90)
    keys.push_back(Key3ds::Rotation(frame, turns * kPi / 2, axis.x, axis.y, axis.z));
  return MakeTrack(std::move(keys), chunk3ds::kTrackLoop);
}

Track3ds At(Point3ds p) { return MakeTrack({Key3ds::Vector(0, p.x, p.y, p.z)}); }

struct Station {
  Scene3dsFile file;

  void Part(const MeshBuilder& shape, int id, const std::string& name, int parent, Point3ds place, Track3ds rotation,
            uint16_t flags = 0) {
    file.objects.push_back(shape.Mesh(name, place, "Lattice"));
    Node3ds node = ObjectNode(id, name, parent, At(place), std::move(rotation));
    node.flags1 = flags;
    file.nodes.push_back(std::move(node));
  }
};

void Structure(Station& station) {
  station.file.nodes.push_back(DummyNode(kStation, "Station", -1, At({0, 0, 0}), Turning({0, 0, 1}, 1)));
  MeshBuilder hub;
  hub.Cylinder({0, 0, -80}, 40, 160, 12, kTile);
  station.Part(hub, kHub, "Hub", kStation, {0, 0, 0}, StillRotation());

  // The ring is built about the y axis and stood up by a quarter turn about x.
  MeshBuilder ring;
  ring.Ring({0, 0, 0}, 190, 12, 24, kTile);
  station.Part(ring, kRing, "Ring", kStation, {0, 0, 0},
               MakeTrack({Key3ds::Rotation(0, kPi / 2, 1, 0, 0)}));

  for (int i = 0; i < 4; ++i) {
    MeshBuilder arm;
    arm.Box({140, 0, 0}, {100, 10, 10}, kTile);
    const std::string n = std::to_string(i + 1);
    station.Part(arm, kArm1 + i, "Arm" + n, kStation, {0, 0, 0}, MakeTrack({Key3ds::Rotation(0, i * kPi / 2, 0, 0, 1)}));
    MeshBuilder panel;
    panel.Box({0, 0, 0}, {6, 70, 45}, kTile);
    station.Part(panel, kPanel1 + i, "Panel" + n, kArm1 + i, {255, 0, 0}, Turning({1, 0, 0}, i % 2 ? -1.0f : 1.0f));
  }

  MeshBuilder scaffold;
  scaffold.Box({0, 0, 60}, {30, 30, 60}, kTile);
  station.Part(scaffold, kScaffold, "Scaffold", kStation, {0, 0, 80}, StillRotation(), chunk3ds::kNodeHiddenFlag);
  MeshBuilder beacon;
  beacon.Box({0, 0, 0}, {12, 12, 12}, 0);
  station.Part(beacon, kBeacon, "Beacon", kScaffold, {0, 0, 140}, Turning({0, 0, 1}, -2));
}

// Once round the station in eight smooth steps, rising and falling twice.
void Camera(Station& station) {
  Camera3ds camera;
  camera.name = "Camera01";
  camera.position = {700, 0, 250};
  camera.lens = 28;
  station.file.objects.push_back(camera);
  std::vector<Key3ds> eye;
  for (int i = 0; i <= 8; ++i) {
    const float angle = i * kPi / 4;
    eye.push_back(Key3ds::Vector(i * 45, 700 * std::cos(angle), 700 * std::sin(angle), 250 + 80 * std::sin(2 * angle)));
  }
  station.file.nodes.push_back(CameraNode(kCamera, camera.name, MakeTrack(std::move(eye), chunk3ds::kTrackLoop)));
  station.file.nodes.push_back(TargetNode(
      kTarget, camera.name,
      MakeTrack({Key3ds::Vector(0, 0, 0, 0), Key3ds::Vector(180, 0, 0, 40).Tcb(0, 0.2f, 0), Key3ds::Vector(kLoopFrames, 0, 0, 0)},
                chunk3ds::kTrackLoop)));
}

}  // namespace

void MakeStationScene(DataSet& data) {
  Station station;
  station.file.frameStart = 0;
  station.file.frameEnd = kLoopFrames + 1;  // the stage plays frames up to 360 itself
  station.file.materials = {TexturedMaterial("Lattice", "space.jpg", {0.9f, 0.9f, 0.9f})};
  Structure(station);
  Camera(station);
  data.AddFile("3d/space_construct.3ds", WriteScene3ds(station.file));
}
