// 3d/6scian2.3ds: six picture walls around a small turning core form a cube that
// spins, tilts and breathes open and shut; three picture tiles circle it the
// other way. The loop is 150 frames; every track returns to its first pose then.
// The stage draws 1 unit as 0.02 in its standard view, turned half a turn about
// the view axis, so the walls' pictures are laid out upright for that view.
#include <array>
#include <cmath>
#include <string>

#include "scene_kit.h"
#include "scenes.h"

namespace {

constexpr uint32_t kLoopFrames = 150;
constexpr float kPi = 3.14159265f;
constexpr float kWallDistance = 19;
// After the stage's half turn, the file's -z points up on the screen.
constexpr Point3ds kScreenUp{0, 0, -1};

enum Node : int { kSpin, kTilt, kWall1, kCore = kWall1 + 6, kOrbit, kTile1 };

// The material (and so the picture) of each wall: two walls a picture.
const char* const kWallMaterials[6] = {"Pict1", "Pict2", "Pict3", "Pict1", "Pict2", "Pict3"};
const std::array<Point3ds, 6> kWallNormals = {{{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}}};

// A full turn about `axis` in three equal steps over the loop.
Track3ds FullTurn(Point3ds axis, float direction = 1) {
  const float step = direction * 2 * kPi / 3;
  return MakeTrack({Key3ds::Rotation(0, 0, axis.x, axis.y, axis.z), Key3ds::Rotation(50, step, axis.x, axis.y, axis.z),
                    Key3ds::Rotation(100, step, axis.x, axis.y, axis.z),
                    Key3ds::Rotation(kLoopFrames, step, axis.x, axis.y, axis.z)},
                   chunk3ds::kTrackLoop);
}

Track3ds At(Point3ds p) { return MakeTrack({Key3ds::Vector(0, p.x, p.y, p.z)}); }

void Walls(Scene3dsFile& file) {
  for (int i = 0; i < 6; ++i) {
    const Point3ds n = kWallNormals[i];
    MeshBuilder wall;
    const Point3ds half{n.x != 0 ? 1.0f : 17.0f, n.y != 0 ? 1.0f : 17.0f, n.z != 0 ? 1.0f : 17.0f};
    wall.Box({0, 0, 0}, half, 0, kScreenUp);
    const std::string name = "Wall" + std::to_string(i + 1);
    const Point3ds shut = n * kWallDistance, open = n * (kWallDistance + 9);
    file.objects.push_back(wall.Mesh(name, shut, kWallMaterials[i]));
    // Breathing: out with ease, back in; the loop's ends meet at rest.
    Track3ds breath = MakeTrack({Key3ds::Vector(0, shut.x, shut.y, shut.z).Tcb(0, 0, 0, 0.3f, 0.3f),
                                 Key3ds::Vector(75, open.x, open.y, open.z).Tcb(0.2f, 0, 0, 0.3f, 0.3f),
                                 Key3ds::Vector(kLoopFrames, shut.x, shut.y, shut.z).Tcb(0, 0, 0, 0.3f, 0.3f)},
                                chunk3ds::kTrackLoop);
    file.nodes.push_back(ObjectNode(kWall1 + i, name, kTilt, std::move(breath), StillRotation()));
  }
}

void Core(Scene3dsFile& file) {
  MeshBuilder core;
  core.Box({0, 0, 0}, {8, 8, 8}, 0, kScreenUp);
  file.objects.push_back(core.Mesh("Core", {0, 0, 0}, "Pict3"));
  const float axis = 1 / std::sqrt(3.0f);
  file.nodes.push_back(ObjectNode(kCore, "Core", kTilt, At({0, 0, 0}), FullTurn({axis, axis, axis}, -1)));
}

void Orbit(Scene3dsFile& file) {
  file.nodes.push_back(DummyNode(kOrbit, "Orbit", -1, At({0, 0, 0}), FullTurn({0, 0, 1}, -1)));
  for (int i = 0; i < 3; ++i) {
    const float angle = i * 2 * kPi / 3;
    const Point3ds place{48 * std::cos(angle), 48 * std::sin(angle), 0};
    MeshBuilder tile;
    tile.Box({0, 0, 0}, {9, 1, 6.5f}, 0, kScreenUp);
    const std::string name = "Tile" + std::to_string(i + 1);
    file.objects.push_back(tile.Mesh(name, place, "Pict" + std::to_string(i + 1)));
    file.nodes.push_back(ObjectNode(kTile1 + i, name, kOrbit, At(place), FullTurn({0, 0, 1})));
  }
}

}  // namespace

void MakeGalleryScene(DataSet& data) {
  Scene3dsFile file;
  file.frameStart = 0;
  file.frameEnd = kLoopFrames + 1;  // the stage plays frames up to 150 itself
  for (int i = 1; i <= 3; ++i)
    file.materials.push_back(TexturedMaterial("Pict" + std::to_string(i), "pict0" + std::to_string(i) + ".jpg", {0.8f, 0.8f, 0.8f}));
  // The spin about the screen's vertical and a gentle tilt back and forth.
  file.nodes.push_back(DummyNode(kSpin, "Spin", -1, At({0, 0, 0}), FullTurn({0, 0, 1})));
  file.nodes.push_back(DummyNode(kTilt, "Tilt", kSpin, At({0, 0, 0}),
                                 MakeTrack({Key3ds::Rotation(0, 0, 1, 0, 0),
                                            Key3ds::Rotation(75, 0.5f, 1, 0, 0).Tcb(0, 0, 0, 0.4f, 0.4f),
                                            Key3ds::Rotation(kLoopFrames, -0.5f, 1, 0, 0).Tcb(0, 0, 0, 0.4f, 0.4f)},
                                           chunk3ds::kTrackLoop)));
  Walls(file);
  Core(file);
  Orbit(file);
  data.AddFile("3d/6scian2.3ds", WriteScene3ds(file));
}
