// The artwork is a few shapes and words on gradients: the emblem (a bright
// chevron "V" over a faint triangle lattice, the tessellation of the name) for
// the logo and the icon, and block letters from a 5 x 7 pixel font for the
// banners. Edges are smoothed by 4 x 4 sampling.
#include "resources/artwork.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

struct Colour {
  float r, g, b;
};

Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

class Canvas {
 public:
  Canvas(int width, int height) {
    art_.width = width;
    art_.height = height;
    art_.rgba.assign(static_cast<size_t>(width) * height * 4, 255);
  }

  int Width() const { return art_.width; }
  int Height() const { return art_.height; }

  // Blends `colour` over the pixel with coverage `alpha` (0 to 1).
  void Blend(int x, int y, Colour colour, float alpha) {
    if (x < 0 || y < 0 || x >= art_.width || y >= art_.height) return;
    unsigned char* p = &art_.rgba[(static_cast<size_t>(y) * art_.width + x) * 4];
    const float channels[3] = {colour.r, colour.g, colour.b};
    for (int i = 0; i < 3; ++i) {
      const float value = p[i] + (channels[i] * 255.0f - p[i]) * std::clamp(alpha, 0.0f, 1.0f);
      p[i] = static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 255.0f)));
    }
  }

  void VerticalGradient(Colour top, Colour bottom) {
    for (int y = 0; y < Height(); ++y) {
      const Colour c = Mix(top, bottom, static_cast<float>(y) / (Height() - 1));
      for (int x = 0; x < Width(); ++x) Blend(x, y, c, 1.0f);
    }
  }

  // Paints every pixel by the share of its 4 x 4 samples inside a shape given in
  // pixel coordinates.
  template <typename Inside>
  void FillShape(Colour colour, float opacity, Inside inside) {
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < Width(); ++x) {
        int hits = 0;
        for (int s = 0; s < 16; ++s) hits += inside(x + (s % 4 + 0.5f) / 4, y + (s / 4 + 0.5f) / 4);
        if (hits > 0) Blend(x, y, colour, opacity * hits / 16.0f);
      }
    }
  }

  Artwork Take() { return std::move(art_); }

 private:
  Artwork art_;
};

float DistanceToSegment(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax;
  const float dy = by - ay;
  const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The emblem, in a box of the canvas's size: lattice, glow, then the chevron.
void DrawEmblem(Canvas& canvas) {
  const float w = static_cast<float>(canvas.Width());
  const float h = static_cast<float>(canvas.Height());
  canvas.VerticalGradient({0.05f, 0.07f, 0.20f}, {0.01f, 0.01f, 0.05f});
  const float cell = h / 4;
  canvas.FillShape({0.25f, 0.35f, 0.70f}, 0.35f, [&](float x, float y) {
    // Three families of lines make a lattice of triangles.
    const float u = y / (cell * 0.866f);
    const float v = x / cell + y / (2 * cell * 0.866f);
    const float z = x / cell - y / (2 * cell * 0.866f);
    auto nearLine = [&](float t) { return std::fabs(t - std::round(t)) < 0.5f / cell; };
    return nearLine(u) || nearLine(v) || nearLine(z);
  });
  const float left = w * 0.2f, right = w * 0.8f, top = h * 0.2f, bottom = h * 0.84f;
  const float thickness = std::max(2.0f, h * 0.11f);
  auto inChevron = [&](float x, float y, float grow) {
    const float half = thickness / 2 + grow;
    return DistanceToSegment(x, y, left, top, w / 2, bottom) < half ||
           DistanceToSegment(x, y, right, top, w / 2, bottom) < half;
  };
  canvas.FillShape({0.20f, 0.60f, 1.00f}, 0.35f,
                   [&](float x, float y) { return inChevron(x, y, thickness * 0.6f); });
  canvas.FillShape({0.75f, 0.95f, 1.00f}, 1.0f,
                   [&](float x, float y) { return inChevron(x, y, 0.0f); });
}

// The 5 x 7 block letters the banners need, one string of 35 cells each.
struct Glyph {
  char letter;
  const char* cells;
};

constexpr Glyph kGlyphs[] = {
    {'A', ".###.#...##...#######...##...##...#"},
    {'C', ".###.#...##....#....#....#...#.###."},
    {'E', "######....#....####.#....#....#####"},
    {'G', ".###.#...##....#.####...##...#.###."},
    {'I', ".###...#....#....#....#....#...###."},
    {'L', "#....#....#....#....#....#....#####"},
    {'N', "#...###..##.#.##..###...##...##...#"},
    {'O', ".###.#...##...##...##...##...#.###."},
    {'R', "####.#...##...#####.#.#..#..#.#...#"},
    {'T', "#####..#....#....#....#....#....#.."},
    {'W', "#...##...##...##.#.##.#.###.###...#"},
};

const char* GlyphCells(char letter) {
  for (const Glyph& glyph : kGlyphs) {
    if (glyph.letter == letter) return glyph.cells;
  }
  return nullptr;  // a blank
}

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

int TextWidth(const char* text, int scale) {
  return (static_cast<int>(std::strlen(text)) * (kGlyphWidth + 1) - 1) * scale;
}

// Block letters centred on the canvas, each cell `scale` pixels square.
void DrawWords(Canvas& canvas, const char* text, int scale, Colour colour, int offset) {
  const int left = (canvas.Width() - TextWidth(text, scale)) / 2 + offset;
  const int top = (canvas.Height() - kGlyphHeight * scale) / 2 + offset;
  for (int i = 0; text[i] != '\0'; ++i) {
    const char* cells = GlyphCells(text[i]);
    if (cells == nullptr) continue;
    for (int cell = 0; cell < kGlyphWidth * kGlyphHeight; ++cell) {
      if (cells[cell] != '#') continue;
      const int x0 = left + (i * (kGlyphWidth + 1) + cell % kGlyphWidth) * scale;
      const int y0 = top + cell / kGlyphWidth * scale;
      for (int y = y0; y < y0 + scale; ++y) {
        for (int x = x0; x < x0 + scale; ++x) canvas.Blend(x, y, colour, 1.0f);
      }
    }
  }
}

void HorizontalRule(Canvas& canvas, int y, Colour colour) {
  for (int x = 0; x < canvas.Width(); ++x) canvas.Blend(x, y, colour, 1.0f);
}

}  // namespace

Artwork SetupLogo() {
  Canvas canvas(80, 60);
  DrawEmblem(canvas);
  return canvas.Take();
}

Artwork WindowIcon() { return Emblem(32); }

Artwork Emblem(int size) {
  Canvas canvas(size, size);
  DrawEmblem(canvas);
  return canvas.Take();
}

Artwork FatalBanner() {
  Canvas canvas(256, 52);
  canvas.VerticalGradient({0.40f, 0.02f, 0.05f}, {0.10f, 0.00f, 0.02f});
  HorizontalRule(canvas, 4, {0.95f, 0.25f, 0.20f});
  HorizontalRule(canvas, 47, {0.95f, 0.25f, 0.20f});
  DrawWords(canvas, "CRITICAL ERROR", 3, {0.05f, 0.0f, 0.0f}, 1);
  DrawWords(canvas, "CRITICAL ERROR", 3, {1.0f, 0.92f, 0.88f}, 0);
  return canvas.Take();
}

Artwork WarningBanner() {
  Canvas canvas(256, 52);
  canvas.VerticalGradient({0.98f, 0.76f, 0.15f}, {0.72f, 0.45f, 0.02f});
  // Hazard stripes at both ends, clear of the word in the middle.
  canvas.FillShape({0.08f, 0.06f, 0.02f}, 1.0f, [](float x, float y) {
    const bool atEnds = x < 36 || x > 220;
    return atEnds && static_cast<int>(std::floor((x + y) / 9)) % 2 == 0;
  });
  DrawWords(canvas, "WARNING", 4, {0.08f, 0.06f, 0.02f}, 0);
  return canvas.Take();
}
