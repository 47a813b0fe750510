// Emblem pictures: the opening logo, the expanding circle with its alpha picture,
// the closing title emblem and the disc of the disc ring.
#include <algorithm>
#include <cmath>
#include <string>

#include "content.h"
#include "picture_kit.h"
#include "pictures.h"

namespace {

constexpr float kPi = 3.14159265f;

// A violet nebula over a perspective grid that runs to the horizon.
void NebulaAndGrid(Image& image, float horizon) {
  const float w = image.Width(), h = image.Height();
  image.Shade([&](float x, float y) {
    const float n = Fbm(x / 220.0f, y / 220.0f, 51, 5);
    const float m = Fbm(x / 90.0f + 7, y / 90.0f, 53, 4);
    const Colour base = Mix(Hex(0x05030C), Hex(0x1A0A38), y / horizon);
    const Colour gas = Mix(Hex(0x6020A0), Hex(0x20A0C0), m);
    return Add(base, Scale(gas, std::pow(std::max(0.0f, n - 0.35f) * 1.6f, 2.0f)));
  });
  Rng rng(57);
  StarField(image, rng, 500, 1.2f);
  for (int y = static_cast<int>(horizon); y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) image.Set(x, y, Mix(Hex(0x12052A), Hex(0x030108), (y - horizon) / (h - horizon)));
  const Colour line = Hex(0xFF40C0);
  for (int i = 1; i < 40; ++i) {
    const float y = horizon + (h - horizon) * 1.6f / (i + 0.6f) - 0;
    if (y > h) continue;
    DrawLine(image, 0, y, w, y, 1.0f + 2.0f / i, line, std::min(1.0f, 3.0f / i));
  }
  for (int j = -24; j <= 24; ++j) {
    const float bottom = w / 2 + j * 90.0f;
    DrawLine(image, w / 2, horizon, bottom, h, 2.0f, line, 0.8f);
  }
  // The horizon glows where the grid meets the sky.
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const float d = (y + 0.5f - horizon) / 22.0f;
      image.AddLight(x, y, Hex(0xFF60A0), 0.7f * std::exp(-d * d));
    }
}

// The title lettering: a glow, then a gold-to-white gradient fill.
void TitleLettering(Image& image, int centreX, int baseline, float size) {
  const std::string title(content::kTitle);
  GlowText(image, Typeface::kSansBold, title, size, centreX, baseline, Align::kCentre, Hex(0xFF7030), 1.6f,
           static_cast<int>(size / 10), size * 0.08f);
  const float top = baseline - size * 0.75f;
  DrawText(image, Typeface::kSansBold, title, size, centreX, baseline, Align::kCentre,
           [&](float, float y) {
             return Palette({{0.0f, Hex(0xFFFFF0)}, {0.5f, Hex(0xFFD060)}, {0.55f, Hex(0xC06010)}, {1.0f, Hex(0xFFC070)}},
                            (y - top) / (size * 0.75f));
           },
           1.0f, size * 0.08f);
}

Image OpeningLogo() {
  Image image = ScreenCanvas();
  NebulaAndGrid(image, kScreenHeight * 0.62f);
  TitleLettering(image, kScreenWidth / 2, 350, 150);
  const std::string subtitle(content::kSubtitle);
  GlowText(image, Typeface::kSerifItalic, subtitle, 84, kScreenWidth / 2, 455, Align::kCentre, Hex(0x40C0FF), 1.2f, 8);
  DrawText(image, Typeface::kSerifItalic, subtitle, 84, kScreenWidth / 2, 455, Align::kCentre, Hex(0xE0F4FF));
  const std::string credit = "a " + std::string(content::kGroup) + " production";
  DrawText(image, Typeface::kSansLight, credit, 30, kScreenWidth / 2, 700, Align::kCentre, Hex(0xFFC8F0), 1.0f, 6);
  return image;
}

// The expanding circle. The logo stage lays it with the texture's colour where
// its alpha is solid and multiplies the screen by (1 + that colour), so the alpha
// picture is solid all over and the colour is black outside the ring: the logo is
// left as it is there and lit where the ring passes.
void CirclePictures(DataSet& data) {
  constexpr int kSize = 256;
  constexpr float kCentre = kSize / 2.0f;
  Image colour(kSize, kSize, 3), alpha(kSize, kSize, 1);
  alpha.Fill(Colour{1, 1, 1});
  colour.Shade([&](float x, float y) {
    const float dx = x - kCentre, dy = y - kCentre;
    const float r = std::hypot(dx, dy) / kCentre;  // 0 centre .. 1 edge
    const float ring = std::exp(-std::pow((r - 0.82f) / 0.05f, 2.0f));
    const float inner = std::exp(-std::pow((r - 0.66f) / 0.12f, 2.0f)) * 0.25f;
    const Colour hue = Palette({{0.0f, Hex(0x40E0FF)}, {0.5f, Hex(0xC060FF)}, {1.0f, Hex(0x40E0FF)}},
                               (std::atan2(dy, dx) + kPi) / (2 * kPi));
    return Scale(Add(Scale(hue, inner), Scale(Mix(hue, Hex(0xFFFFFF), 0.5f), ring * 0.9f)), Coverage((r - 0.97f) * kCentre, 3.0f));
  });
  data.AddPicture("circle.jpg", colour);
  data.AddPicture("circle_a.jpg", alpha);
}

// The closing emblem (drawn at about 1.45 : 1): a lantern of rings above the
// title and the group's name.
Image TitleEmblem() {
  Image image(1160, 800, 3);
  image.Shade([&](float x, float y) {
    const float d = std::hypot((x - 580) / 580.0f, (y - 400) / 400.0f);
    return Mix(Hex(0x1A1030), Hex(0x020108), std::min(1.0f, d));
  });
  FillRing(image, 580, 250, 120, 10, Hex(0xFFC060));
  FillRing(image, 580, 250, 92, 4, Hex(0xFF8040), 0.8f);
  for (int i = 0; i < 12; ++i) {
    const float a = i * kPi / 6;
    DrawLine(image, 580 + 135 * std::cos(a), 250 + 135 * std::sin(a), 580 + 160 * std::cos(a),
             250 + 160 * std::sin(a), 6, Hex(0xFFD080));
  }
  AddGlow(image, 580, 250, 60, Hex(0xFFB040), 1.3f);
  FillDisc(image, 580, 250, 26, Hex(0xFFF8E0));
  TitleLettering(image, 580, 560, 150);
  const std::string subtitle(content::kSubtitle);
  DrawText(image, Typeface::kSerifItalic, subtitle, 70, 580, 650, Align::kCentre, Hex(0xC8E8FF));
  DrawText(image, Typeface::kSansLight, std::string(content::kGroup), 40, 580, 740, Align::kCentre,
           Hex(0xFFB0D8), 1.0f, 10);
  Vignette(image, 0.3f);
  return Resample(image, 512, 512);
}

// The disc: rings, arc segments and spokes in amber and cyan on black, with a
// marker at the top edge (which the ring turns away from its centre).
Image DarkDisc() {
  constexpr int kSize = 256;
  constexpr float c = kSize / 2.0f;
  Image image(kSize, kSize, 3);
  FillRing(image, c, c, 118, 5, Hex(0xFFB040));
  FillRing(image, c, c, 104, 2, Hex(0x60D0FF), 0.9f);
  for (int i = 0; i < 24; ++i) {
    const float a0 = i * kPi / 12 + 0.04f, a1 = a0 + kPi / 12 - 0.08f;
    for (float a = a0; a < a1; a += 0.01f)
      DrawLine(image, c + 90 * std::cos(a), c + 90 * std::sin(a), c + 90 * std::cos(a + 0.01f),
               c + 90 * std::sin(a + 0.01f), i % 3 == 0 ? 10.0f : 5.0f, i % 2 ? Hex(0x2060A0) : Hex(0x40A0E0));
  }
  for (int i = 0; i < 8; ++i) {
    const float a = i * kPi / 4 + kPi / 8;
    DrawLine(image, c + 30 * std::cos(a), c + 30 * std::sin(a), c + 70 * std::cos(a), c + 70 * std::sin(a), 3,
             Hex(0xFFD890), 0.8f);
  }
  FillRing(image, c, c, 26, 6, Hex(0xFFE0A0));
  AddGlow(image, c, c, 14, Hex(0xFFFFFF), 0.9f);
  FillDisc(image, c, 10, 7, Hex(0xFFFFFF));  // the marker on the top edge
  return image;
}

}  // namespace

void MakeEmblemPictures(DataSet& data) {
  data.AddPicture("vnt_logo.jpg", Resample(OpeningLogo(), 1024, 512), true);
  CirclePictures(data);
  data.AddPicture("vnt2_t.jpg", TitleEmblem(), true);
  data.AddPicture("darkdisc.jpg", DarkDisc());
}
