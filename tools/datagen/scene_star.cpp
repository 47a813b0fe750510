// 3d/styar.3ds: "Hedra01", an icosahedron with a low pyramid raised on each face
// (60 faces), centred on its pivot. Each pyramid side shows a wedge of styar.jpg's
// star, its tip at the star's centre. The rotation track turns it twice about one
// axis in 100 frames, in five equal steps, so the loop ends where it began.
#include <array>
#include <cmath>
#include <vector>

#include "scene_kit.h"
#include "scenes.h"

namespace {

constexpr uint32_t kLoopFrames = 100;
constexpr float kPi = 3.14159265f;
constexpr float kRadius = 50;
constexpr float kSpike = 1.35f;  // tip distance over the face centre's distance

Point3ds Normalised(Point3ds p) { return p * (1 / std::sqrt(Dot(p, p))); }

std::vector<Point3ds> IcosahedronCorners() {
  const float phi = (1 + std::sqrt(5.0f)) / 2;
  std::vector<Point3ds> corners;
  for (float a : {-1.0f, 1.0f})
    for (float b : {-phi, phi}) {
      corners.push_back(Normalised({0, a, b}) * kRadius);
      corners.push_back(Normalised({a, b, 0}) * kRadius);
      corners.push_back(Normalised({b, 0, a}) * kRadius);
    }
  return corners;
}

// The twenty faces: every triple of corners that are pairwise neighbours.
std::vector<std::array<Point3ds, 3>> IcosahedronFaces() {
  const std::vector<Point3ds> c = IcosahedronCorners();
  auto near = [&](size_t i, size_t j) {
    const Point3ds d = c[i] - c[j];
    return Dot(d, d) < kRadius * kRadius * 1.2f;  // edges are 1.05 radii long; the next distance is 1.7
  };
  std::vector<std::array<Point3ds, 3>> faces;
  for (size_t i = 0; i < c.size(); ++i)
    for (size_t j = i + 1; j < c.size(); ++j)
      for (size_t k = j + 1; k < c.size(); ++k)
        if (near(i, j) && near(j, k) && near(i, k)) faces.push_back({c[i], c[j], c[k]});
  return faces;
}

MeshBuilder StarPolyhedron() {
  MeshBuilder star;
  for (const auto& face : IcosahedronFaces()) {
    const Point3ds centre = (face[0] + face[1] + face[2]) * (1.0f / 3);
    const Point3ds tip = centre * kSpike;
    for (int side = 0; side < 3; ++side) {
      Point3ds a = face[side], b = face[(side + 1) % 3];
      // Counter-clockwise seen from outside: swap the base corners when the side faces in.
      if (Dot(Cross(b - a, tip - a), centre) < 0) std::swap(a, b);
      star.Triangle({a, b, tip}, {{0.5f + 0.45f * std::cos(-kPi / 6), 0.5f + 0.45f * std::sin(-kPi / 6)},
                                  {0.5f + 0.45f * std::cos(kPi / 6), 0.5f + 0.45f * std::sin(kPi / 6)},
                                  {0.5f, 0.5f}});
    }
  }
  return star;
}

}  // namespace

void MakeStarScene(DataSet& data) {
  Scene3dsFile file;
  file.frameStart = 0;
  file.frameEnd = kLoopFrames + 1;  // the stage plays frames up to 100 itself
  file.materials = {TexturedMaterial("Crystal", "styar.jpg", {0.8f, 0.8f, 0.9f})};
  file.objects.push_back(StarPolyhedron().Mesh("Hedra01", {0, 0, 0}, "Crystal"));
  const Point3ds axis = Normalised({0.3f, 0.5f, 0.81f});
  std::vector<Key3ds> turn{Key3ds::Rotation(0, 0, axis.x, axis.y, axis.z)};
  for (uint32_t frame = 20; frame <= kLoopFrames; frame += 20)
    turn.push_back(Key3ds::Rotation(frame, 0.8f * kPi, axis.x, axis.y, axis.z));
  file.nodes.push_back(ObjectNode(0, "Hedra01", -1, MakeTrack({Key3ds::Vector(0, 0, 0, 0)}),
                                  MakeTrack(std::move(turn), chunk3ds::kTrackLoop)));
  data.AddFile("3d/styar.3ds", WriteScene3ds(file));
}
