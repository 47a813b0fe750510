// Surface pictures for the 3D effects: the environment map of the blob surface,
// the two seamless textures of the mesh scene, the polyhedron's star and the
// grey lattice of the scene tree (whose grey is also its transparency).
#include <algorithm>
#include <cmath>

#include "picture_kit.h"
#include "pictures.h"

namespace {

constexpr float kPi = 3.14159265f;

struct Direction {
  float x, y, z;
};

// What a mirror sees in direction d: a dusk sky, a bright sun and a second
// light, and a dark floor with a glowing grid below the horizon.
Colour Environment(Direction d) {
  if (d.y >= 0) {
    Colour sky = Palette({{0.0f, Hex(0xFFB090)}, {0.12f, Hex(0xE06090)}, {0.4f, Hex(0x4040B0)}, {1.0f, Hex(0x0A0830)}}, d.y);
    const float sun = std::max(0.0f, d.x * 0.55f + d.y * 0.35f - d.z * 0.76f);
    const float lamp = std::max(0.0f, -d.x * 0.7f + d.y * 0.6f + d.z * 0.38f);
    sky = Add(sky, Scale(Hex(0xFFF0D0), std::pow(sun, 60.0f) * 2.0f + std::pow(sun, 6.0f) * 0.3f));
    return Add(sky, Scale(Hex(0x80D0FF), std::pow(lamp, 40.0f) * 1.5f));
  }
  const float depth = -1.0f / std::min(-0.02f, d.y);
  const float gx = d.x * depth, gz = d.z * depth;
  const float line = std::max(std::exp(-std::pow((gx - std::round(gx)) * 12.0f, 2.0f)),
                              std::exp(-std::pow((gz - std::round(gz)) * 12.0f, 2.0f)));
  const Colour floor = Mix(Hex(0x301838), Hex(0x080410), std::min(1.0f, -d.y * 3.0f));
  return Add(floor, Scale(Hex(0x40C0FF), line * std::exp(-depth * 0.05f)));
}

// A sphere map: pixel (s, t) shows the reflection of the environment in a mirror
// ball seen from the front; outside the ball the rim's colour continues, so the
// repeating texture has no hard seam.
Image SphereMap() {
  constexpr int kSize = 256;
  Image image(kSize, kSize, 3);
  image.Shade([&](float x, float y) {
    float nx = x / kSize * 2 - 1, ny = 1 - y / kSize * 2;
    const float r = std::hypot(nx, ny);
    if (r > 0.999f) {
      nx /= r / 0.999f;
      ny /= r / 0.999f;
    }
    const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
    return Environment({2 * nx * nz, 2 * ny * nz, 2 * nz * nz - 1});
  });
  return image;
}

// Metal panels in a 4 x 4 grid, some split in two, seams dark, a few with
// glowing amber strips. Each cell is chosen by a hash of its index, and the
// texture is exactly four cells wide, so it tiles.
Image TechPanels() {
  constexpr int kSize = 256;
  constexpr float kCell = 64.0f;
  Image image(kSize, kSize, 3);
  image.Shade([&](float x, float y) {
    const int cx = static_cast<int>(x / kCell), cy = static_cast<int>(y / kCell);
    const uint32_t h = Hash3(cx, cy, 61);
    float lx = std::fmod(x, kCell), ly = std::fmod(y, kCell);
    if (h & 1) ly = std::fmod(ly, kCell / 2) * 2;  // split into two panels
    const float edge = std::min(std::min(lx, kCell - lx), std::min(ly, kCell - ly));
    const float grain = Fbm(x / 8, y / 8, 63, 3, 32);
    Colour c = Mix(Hex(0x3A4452), Hex(0x6A7482), grain * 0.6f + ((h >> 4) & 3) * 0.1f);
    if (edge < 2.0f) c = Hex(0x0C0E12);
    else if (edge < 4.0f) c = Scale(c, 1.35f);
    if ((h >> 8) % 3 == 0) {
      const float strip = std::exp(-std::pow((lx - kCell / 2) / 2.5f, 2.0f)) * (edge > 8 ? 1.0f : 0.0f);
      c = Add(c, Scale(Hex(0xFFA030), 1.4f * strip));
    }
    const float rivet = std::exp(-(std::pow(lx - 7, 2.0f) + std::pow(ly - 7, 2.0f)) / 3.0f);
    return Add(c, Scale(Hex(0xC0C8D0), rivet));
  });
  return image;
}

// Cracked stone slabs: cellular noise gives the slabs, the cracks between them
// fill with moss. The noise wraps every 8 cells of 32 pixels, so it tiles.
Image CrackedStone() {
  constexpr int kSize = 256;
  Image image(kSize, kSize, 3);
  image.Shade([&](float x, float y) {
    const float cell = CellDistance(x / 32, y / 32, 71, 8);
    const float grain = Fbm(x / 16, y / 16, 73, 4, 16);
    const Colour stone = Mix(Hex(0x5A4A3A), Hex(0x9A8468), grain);
    const float crack = std::exp(-std::pow(cell / 0.12f, 2.0f));
    const Colour moss = Mix(Hex(0x1E3A18), Hex(0x4A7A28), Fbm(x / 6, y / 6, 75, 2, 42));
    return Scale(Mix(stone, moss, crack), 0.7f + 0.5f * std::min(1.0f, cell));
  });
  return image;
}

// A six-fold star of coloured facets for the polyhedron.
Image CrystalStar() {
  constexpr int kSize = 256;
  constexpr float c = kSize / 2.0f;
  Image image(kSize, kSize, 3);
  image.Shade([&](float x, float y) {
    const float dx = x - c, dy = y - c;
    const float r = std::hypot(dx, dy) / c;
    float a = std::atan2(dy, dx) + kPi;
    const float sector = std::fmod(a, kPi / 3) / (kPi / 3);  // 0..1 inside each sixth
    const float star = std::fabs(sector - 0.5f) * 2;         // 0 on a ray's axis
    const float facet = std::floor(r * 6) / 6;
    Colour col = Palette({{0.0f, Hex(0xFFFFFF)}, {0.25f, Hex(0x60E0FF)}, {0.55f, Hex(0x6040E0)}, {0.8f, Hex(0xE040A0)}, {1.0f, Hex(0x201040)}},
                         std::min(1.0f, facet + 0.15f * star));
    const float ray = std::exp(-std::pow(star * r / 0.08f, 2.0f)) * std::max(0.0f, 1 - r);
    col = Add(col, Scale(Hex(0xFFF0C0), ray));
    const float rim = std::exp(-std::pow((r * 6 - std::round(r * 6)) / 0.06f, 2.0f));
    return Add(Scale(col, 0.85f), Scale(Hex(0xFFFFFF), 0.25f * rim));
  });
  return image;
}

// The scene tree's lattice, grey only: bright frames and cross beams (opaque),
// faint panels between them (nearly transparent), small lamps at the joints.
Image Lattice() {
  constexpr int kSize = 256;
  constexpr float kCell = 128.0f;
  Image image(kSize, kSize, 1);
  image.Shade([&](float x, float y) {
    const float lx = std::fmod(x, kCell), ly = std::fmod(y, kCell);
    const float edge = std::min(std::min(lx, kCell - lx), std::min(ly, kCell - ly));
    const float diagonal = std::min(std::fabs(lx - ly), std::fabs(lx + ly - kCell)) / std::sqrt(2.0f);
    const float frame = Coverage(edge - 7.0f, 1.5f);
    const float beam = Coverage(diagonal - 3.0f, 1.5f);
    const float panel = 0.06f + 0.1f * Fbm(x / 16, y / 16, 81, 3, 16);
    const float lamp = std::exp(-(std::pow(lx - 64, 2.0f) + std::pow(ly - 64, 2.0f)) / 40.0f);
    const float v = std::max({panel, frame * (0.75f + 0.2f * Fbm(x / 4, y / 4, 83, 2, 64)), beam * 0.6f, lamp});
    return Colour{v, v, v};
  });
  return image;
}

}  // namespace

void MakeSurfacePictures(DataSet& data) {
  data.AddPicture("env1.jpg", SphereMap());
  data.AddPicture("makai1.jpg", TechPanels());
  data.AddPicture("makai2.jpg", CrackedStone());
  data.AddPicture("styar.jpg", CrystalStar());
  data.AddPicture("space.jpg", Lattice());
}
