// Backdrop pictures: the full-screen night landscape, the scrolling tile, the
// credits frame and strip, and the ringed planet behind the credits.
#include <algorithm>
#include <cmath>

#include "picture_kit.h"
#include "pictures.h"

namespace {

// Height of a mountain ridge (0 top .. 1 bottom of the canvas) at x.
float Ridge(float x, uint32_t seed, float base, float height, float scale) {
  const float n = std::clamp((Fbm(x / scale, 0.5f, seed, 5) - 0.3f) * 2.5f, 0.0f, 1.0f);
  const float sharp = 1.0f - std::fabs(Fbm(x / (scale * 0.3f), 1.5f, seed + 1, 3) * 2.0f - 1.0f);
  return base - height * (0.7f * n + 0.3f * sharp);
}

// Night sky over two mountain ranges, with an aurora and a warm horizon.
Image NightLandscape() {
  Image image = ScreenCanvas();
  const std::vector<ColourStop> sky = {
      {0.0f, Hex(0x04030F)}, {0.4f, Hex(0x13104A)}, {0.56f, Hex(0x3A1E6A)}, {0.66f, Hex(0xB4507A)},
      {0.74f, Hex(0xF0A070)}};
  image.Shade([&](float, float y) { return Palette(sky, y / kScreenHeight); });
  Rng rng(11);
  StarField(image, rng, 900, 1.4f);
  // Aurora: curtains whose brightness follows a wandering band.
  for (int y = 0; y < kScreenHeight * 2 / 3; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const float u = x / static_cast<float>(kScreenWidth);
      const float centre = 0.28f + 0.08f * std::sin(u * 5.0f + 1.3f) + 0.05f * (Fbm(u * 3, 0, 7, 3) - 0.5f);
      const float v = y / static_cast<float>(kScreenHeight) - centre;
      // A sharp lower hem with rays that fade upwards.
      const float band = v > 0 ? std::exp(-(v / 0.012f) * (v / 0.012f)) : std::exp(v / 0.1f);
      const float curtain = std::pow(0.5f + 0.5f * std::sin(u * 240.0f + 12.0f * Fbm(u * 6, 0.5f, 9, 3)), 2.0f);
      const Colour tint = Mix(Hex(0x30FFA0), Hex(0x7060FF), std::clamp(-v * 8.0f + 0.5f, 0.0f, 1.0f));
      image.AddLight(x, y, tint, band * (0.1f + 0.45f * curtain));
    }
  // Two ranges, the far one hazy and bluish, the near one almost black.
  for (int x = 0; x < kScreenWidth; ++x) {
    const float far = Ridge(x, 21, 0.80f, 0.24f, 200.0f) * kScreenHeight;
    const float near = Ridge(x + 3000.0f, 23, 0.97f, 0.22f, 150.0f) * kScreenHeight;
    for (int y = 0; y < kScreenHeight; ++y) {
      const float fy = y + 0.5f;
      image.Blend(x, y, Mix(Hex(0x2A2050), Hex(0x120E2A), (fy - far) / 200.0f), Coverage(far - fy));
      image.Blend(x, y, Mix(Hex(0x0B0818), Hex(0x020104), (fy - near) / 120.0f), Coverage(near - fy));
    }
  }
  AddGlow(image, kScreenWidth * 0.7f, kScreenHeight * 0.2f, 26.0f, Hex(0xFFF4E0), 1.2f);
  FillDisc(image, kScreenWidth * 0.7f, kScreenHeight * 0.2f, 18.0f, Hex(0xFFF8EC));
  Vignette(image, 0.35f);
  return image;
}

// The 128 x 128 tile: bevelled plates in a 2 x 2 grid with glowing grooves.
// Everything is a function of the position modulo the cell, so it repeats seamlessly.
Image PlateTile() {
  constexpr int kSize = 128;
  constexpr float kCell = 64.0f;
  Image image(kSize, kSize, 3);
  image.Shade([&](float x, float y) {
    const float cx = std::fmod(x, kCell) - kCell / 2, cy = std::fmod(y, kCell) - kCell / 2;
    const float edge = std::max(std::fabs(cx), std::fabs(cy));  // 0 centre .. 32 at the groove
    const float grain = Fbm(x / 16.0f, y / 16.0f, 31, 3, 8) * 0.06f;
    // Kept dark and quiet: the tile scrolls behind the 3D effects.
    Colour c = Mix(Hex(0x060A1C), Hex(0x101A3A), 0.5f - cy / kCell + grain);
    // Bevel: the plate's rim catches light from the top-left.
    if (edge > 24.0f && edge < 29.0f) c = Add(c, Scale(Hex(0x203870), (cx + cy < 0 ? 0.5f : -0.2f)));
    // Groove with a faint cyan light line.
    const float groove = std::exp(-std::pow((32.0f - edge) / 1.6f, 2.0f));
    c = Add(c, Scale(Hex(0x30A0C0), 0.45f * groove));
    // A small lamp at the plate's centre.
    const float lamp = std::exp(-(cx * cx + cy * cy) / 18.0f);
    return Add(c, Scale(Hex(0xFFB040), 0.6f * lamp));
  });
  return image;
}

// The credits frame: a bright border with corner brackets around a black centre
// (the stage makes dark texels transparent).
Image CreditsFrame() {
  Image image = ScreenCanvas();
  const float w = kScreenWidth, h = kScreenHeight, band = 44.0f;
  image.Shade([&](float x, float y) {
    const float inset = std::min(std::min(x, w - x), std::min(y, h - y));
    if (inset > band) return Colour{};
    const float t = inset / band;
    const float shine = 0.5f + 0.5f * std::sin((x + y) * 0.02f);
    return Scale(Mix(Hex(0x6088D0), Hex(0x182850), t), 0.7f + 0.3f * shine);
  });
  FillRect(image, band, band, w - band, band + 3, Hex(0xA0E0FF));
  FillRect(image, band, h - band - 3, w - band, h - band, Hex(0xA0E0FF));
  FillRect(image, band, band, band + 3, h - band, Hex(0xA0E0FF));
  FillRect(image, w - band - 3, band, w - band, h - band, Hex(0xA0E0FF));
  // Corner brackets inside the border.
  for (int corner = 0; corner < 4; ++corner) {
    const float sx = corner % 2 ? -1.0f : 1.0f, sy = corner / 2 ? -1.0f : 1.0f;
    const float ox = corner % 2 ? w - band - 14 : band + 14, oy = corner / 2 ? h - band - 14 : band + 14;
    DrawLine(image, ox, oy, ox + sx * 90, oy, 6, Hex(0xFFD070));
    DrawLine(image, ox, oy, ox, oy + sy * 70, 6, Hex(0xFFD070));
  }
  // Tick marks along the top and bottom edges.
  for (float x = band + 120; x < w - band - 120; x += 32) {
    DrawLine(image, x, band + 8, x, band + 20, 2, Hex(0x80B0FF));
    DrawLine(image, x, h - band - 20, x, h - band - 8, 2, Hex(0x80B0FF));
  }
  return Resample(image, 256, 256);
}

// The decorative strip: bright segments with soft ends along t, dark gaps between
// (the stage takes its alpha from the mean brightness).
Image StripPattern() {
  Image image(128, 128, 3);
  image.Shade([](float x, float y) {
    const float phase = std::fmod(y, 32.0f);
    const float segment = Coverage(std::fabs(phase - 14.0f) - 10.0f, 3.0f);
    const float across = 1.0f - std::pow(std::fabs(x - 64.0f) / 64.0f, 4.0f);
    const float arrow = Coverage(std::fabs(phase - 26.0f) + std::fabs(x - 64.0f) * 0.12f - 3.0f, 2.0f);
    const Colour body = Mix(Hex(0xFFB030), Hex(0xFFF0B0), across);
    return Add(Scale(body, segment * across), Scale(Hex(0x60E0FF), arrow));
  });
  return image;
}

// A ringed planet lit from the left, and its alpha picture: opaque planet and
// rings, a soft halo, transparent space.
void RingedPlanet(DataSet& data) {
  constexpr int kSize = 512;
  constexpr float kCentre = kSize / 2.0f, kRadius = 150.0f;
  Image colour(kSize, kSize, 3), alpha(kSize, kSize, 1);
  const float tilt = -0.35f;
  const float ct = std::cos(tilt), st = std::sin(tilt);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = x + 0.5f - kCentre, dy = y + 0.5f - kCentre;
      // The rings live in a tilted, flattened plane.
      const float rx = dx * ct - dy * st, ry = (dx * st + dy * ct) / 0.28f;
      const float ringR = std::hypot(rx, ry);
      const float r = std::hypot(dx, dy);
      const bool behindPlanet = ry < 0 && r < kRadius;
      float ringCover = 0.0f;
      if (ringR > 190 && ringR < 245 && !behindPlanet)
        ringCover = 0.55f + 0.45f * std::sin(ringR * 0.45f) * std::sin(ringR * 0.11f);
      const float planet = Coverage(r - kRadius);
      Colour c{};
      if (planet > 0) {
        const float nz = std::sqrt(std::max(0.0f, 1.0f - (r / kRadius) * (r / kRadius)));
        const float light = std::clamp(0.25f + 0.9f * (-dx / kRadius * 0.6f - dy / kRadius * 0.3f + nz * 0.6f), 0.05f, 1.2f);
        const float bands = Fbm(dx * 0.01f, dy * 0.06f + 3 * Fbm(dx * 0.02f, dy * 0.02f, 43, 2), 41, 4);
        c = Scale(Palette({{0.0f, Hex(0x1C5A70)}, {0.45f, Hex(0x3FA0A0)}, {0.6f, Hex(0xE0B070)}, {1.0f, Hex(0xB05030)}}, bands), light);
      }
      const Colour ring = Scale(Hex(0xE8D8C0), ringCover * (0.6f + 0.4f * (rx < 0 ? 1.0f : 0.5f)));
      const float halo = std::exp(-std::pow((r - kRadius) / 28.0f, 2.0f)) * (r > kRadius ? 1.0f : 0.0f);
      c = Add(Mix(c, ring, ringCover * (1 - planet)), Scale(Hex(0x60B0FF), 0.5f * halo));
      colour.Set(x, y, c);
      alpha.At(x, y)[0] = std::clamp(std::max({planet, ringCover * 0.9f, halo * 0.6f}), 0.0f, 1.0f);
    }
  data.AddPicture("back/lg_pic01.jpg", colour);
  data.AddPicture("back/lg_pic01_a.jpg", alpha);
}

}  // namespace

void MakeBackdropPictures(DataSet& data) {
  data.AddPicture("back/tlo2_t.jpg", Resample(NightLandscape(), 1024, 512));
  data.AddPicture("back/tex2_128.jpg", PlateTile());
  data.AddPicture("back/tex1_256.jpg", CreditsFrame());
  data.AddPicture("back/pas_128.jpg", StripPattern());
  RingedPlanet(data);
}
