// The gallery: three paintings (dunes at dusk, a city of glass over water, a
// deep-sea garden), each stored small as a scene texture and full screen for the
// picture show. Each painting is drawn from the shape of its canvas, so the
// square texture and the 4:3 screen version show the same scene.
#include <algorithm>
#include <cmath>
#include <string>

#include "picture_kit.h"
#include "pictures.h"

namespace {

Image Dunes(int w, int h) {
  Image image(w, h, 3);
  const float horizon = h * 0.55f;
  image.Shade([&](float, float y) {
    return Palette({{0.0f, Hex(0x1A1448)}, {0.55f, Hex(0xC0507A)}, {0.85f, Hex(0xFFB070)}, {1.0f, Hex(0xFFE0A0)}},
                   y / horizon);
  });
  AddGlow(image, w * 0.62f, horizon - h * 0.06f, h * 0.12f, Hex(0xFFD080), 1.2f);
  FillDisc(image, w * 0.62f, horizon - h * 0.06f, h * 0.05f, Hex(0xFFF4D0));
  // Dune ridges from far to near: each a smooth wave, lit on one flank.
  for (int layer = 0; layer < 5; ++layer) {
    const float base = horizon + layer * h * 0.1f;
    const Colour lit = Mix(Hex(0xE08050), Hex(0xF0B070), layer / 4.0f);
    const Colour shade = Mix(Hex(0x60284A), Hex(0x3A1830), layer / 4.0f);
    for (int x = 0; x < w; ++x) {
      const float u = x / static_cast<float>(w);
      const float phase = u * (3.0f + layer) + layer * 1.7f;
      const float crest = base - h * 0.05f * (std::sin(phase * 6.2832f) + 0.5f * std::sin(phase * 13.1f));
      const float slope = std::cos(phase * 6.2832f);
      for (int y = std::max(0, static_cast<int>(crest) - 1); y < h; ++y)
        image.Blend(x, y, Mix(shade, lit, 0.5f + 0.5f * slope) , Coverage(crest - (y + 0.5f)));
    }
  }
  return image;
}

Image GlassCity(int w, int h) {
  Image image(w, h, 3);
  const float waterline = h * 0.68f;
  VerticalGradient(image, Hex(0x020818), Hex(0x183A6A));
  Rng rng(91);
  StarField(image, rng, w * h / 2000, 1.0f);
  // Towers: random widths and heights, lit windows in rows.
  Rng towers(93);
  for (float x = -10; x < w; x += towers.Range(w * 0.03f, w * 0.07f)) {
    const float width = towers.Range(w * 0.04f, w * 0.09f);
    const float top = waterline - towers.Range(h * 0.15f, h * 0.55f);
    const Colour body = Mix(Hex(0x0A1428), Hex(0x1A2C4A), towers.Uniform());
    FillRect(image, x, top, x + width, waterline, body);
    for (float wy = top + h * 0.015f; wy < waterline - h * 0.01f; wy += h * 0.022f)
      for (float wx = x + w * 0.006f; wx < x + width - w * 0.006f; wx += w * 0.012f)
        if (towers.Uniform() < 0.45f)
          FillRect(image, wx, wy, wx + w * 0.006f, wy + h * 0.01f, Mix(Hex(0xFFD080), Hex(0x80E0FF), towers.Uniform()), 0.9f);
  }
  // Water mirrors the city with ripples and darkens with depth.
  for (int y = static_cast<int>(waterline); y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float depth = (y - waterline) / (h - waterline);
      const float ripple = std::sin(y * 0.9f + 3 * Fbm(x / 40.0f, y / 6.0f, 95, 2)) * 6 * (depth + 0.2f);
      const int mirrorY = std::clamp(static_cast<int>(2 * waterline - y), 0, h - 1);
      const int mirrorX = std::clamp(static_cast<int>(x + ripple), 0, w - 1);
      image.Set(x, y, Scale(image.Get(mirrorX, mirrorY), 0.55f * (1 - 0.6f * depth)));
    }
  return image;
}

Image DeepSea(int w, int h) {
  Image image(w, h, 3);
  VerticalGradient(image, Hex(0x106A8A), Hex(0x010818));
  // Light shafts from the surface.
  image.Shade([&](float x, float y) {
    const Colour base = image.Get(static_cast<int>(x), static_cast<int>(y));
    const float shaft = std::pow(Fbm((x - y * 0.3f) / (w * 0.04f), 0.3f, 97, 3), 3.0f) * (1 - y / h);
    return Add(base, Scale(Hex(0x80F0FF), shaft * 0.9f));
  });
  // Jellyfish: glowing bells with trailing threads.
  Rng rng(99);
  for (int i = 0; i < 7; ++i) {
    const float cx = rng.Range(0.1f, 0.9f) * w, cy = rng.Range(0.15f, 0.6f) * h, r = rng.Range(0.03f, 0.06f) * h;
    const Colour glow = Mix(Hex(0xFF60C0), Hex(0x80A0FF), rng.Uniform());
    AddGlow(image, cx, cy, r * 1.6f, glow, 0.6f);
    for (int t = 0; t < 5; ++t) {
      const float tx = cx + (t - 2) * r * 0.35f;
      for (float s = 0; s < 1; s += 0.05f)
        DrawLine(image, tx + std::sin(s * 9 + t) * r * 0.2f, cy + s * r * 3, tx + std::sin((s + 0.05f) * 9 + t) * r * 0.2f,
                 cy + (s + 0.05f) * r * 3, 1.5f, glow, 0.6f * (1 - s));
    }
    FillDisc(image, cx, cy, r, Scale(glow, 1.3f), 0.7f);
  }
  // Coral on the sea floor.
  for (int x = 0; x < w; ++x) {
    const float top = h * (0.82f + 0.08f * Fbm(x / (w * 0.05f), 0.0f, 101, 4));
    for (int y = static_cast<int>(top); y < h; ++y)
      image.Blend(x, y, Mix(Hex(0xC04A50), Hex(0x301020), (y - top) / (h - top)), Coverage(top - (y + 0.5f)));
  }
  return image;
}

using Painting = Image (*)(int, int);

}  // namespace

void MakeGalleryPictures(DataSet& data) {
  const Painting paintings[] = {Dunes, GlassCity, DeepSea};
  for (int i = 0; i < 3; ++i) {
    const std::string number = "0" + std::to_string(i + 1);
    data.AddPicture("p/pict" + number + "_t.jpg", Resample(paintings[i](512, 512), 256, 256));
    data.AddPicture("p/pict" + number + "_s.jpg", Resample(paintings[i](kScreenWidth, kScreenHeight), 1024, 512));
  }
}
