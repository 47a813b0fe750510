// Picture helpers: canvases, palettes, text placement and lighting, star fields.
#include "picture_kit.h"

#include <algorithm>
#include <cmath>

Image ScreenCanvas(int channels) { return Image(kScreenWidth, kScreenHeight, channels); }

Colour Palette(const std::vector<ColourStop>& stops, float t) {
  // Stops must be non-empty and in rising order; a t before the first stop takes the first colour,
  // and a t past the last stop takes the last colour.
  if (t <= stops.front().at) return stops.front().colour;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const float span = stops[i].at - stops[i - 1].at;
      // With stops at 0 and 0.5, t = 0.25 mixes the two colours half and half. Two stops at the
      // same position give a span of 0, and the later colour is used.
      return Mix(stops[i - 1].colour, stops[i].colour, span > 0 ? (t - stops[i - 1].at) / span : 1.0f);
    }
  }
  return stops.back().colour;
}

Placed DrawText(Image& image, Typeface face, const std::string& text, float size, int x, int baseline,
                Align align, const std::function<Colour(float x, float y)>& paint, float alpha,
                float tracking) {
  const TextLine line = Fonts().Render(face, text, size, tracking);
  const int left = AlignedX(x, line.mask.Width(), align);
  // The mask's top row is placed line.baseline pixels above the requested baseline, which lines
  // the text up on it.
  PaintMask(image, line.mask, left, baseline - line.baseline, paint, alpha);
  return {left, line.mask.Width()};
}

Placed DrawText(Image& image, Typeface face, const std::string& text, float size, int x, int baseline,
                Align align, Colour colour, float alpha, float tracking) {
  // A solid colour becomes a paint function that ignores its position.
  return DrawText(image, face, text, size, x, baseline, align,
                  [colour](float, float) { return colour; }, alpha, tracking);
}

void GlowText(Image& image, Typeface face, const std::string& text, float size, int x, int baseline,
              Align align, Colour colour, float amount, int radius, float tracking) {
  const TextLine line = Fonts().Render(face, text, size, tracking);
  // The mask is padded by three blur radii so the blur is not cut off at the mask's edge; for
  // example, radius 5 adds 15 pixels. The placement below is shifted back by the same border.
  const int border = radius * 3;
  const Mask glow = Blur(Pad(line.mask, border), radius);
  LightMask(image, glow, AlignedX(x, line.mask.Width(), align) - border,
            baseline - line.baseline - border, colour, amount);
}

void MaskText(Image& grey, Typeface face, const std::string& text, float size, int x, int baseline,
              Align align, float value, int soften, float tracking) {
  const TextLine line = Fonts().Render(face, text, size, tracking);
  const int border = soften * 3;
  // When soften is 0, the border is 0 and the raw mask is used.
  const Mask mask = soften > 0 ? Blur(Pad(line.mask, border), soften, 2) : line.mask;
  const int left = AlignedX(x, line.mask.Width(), align) - border;
  const int top = baseline - line.baseline - border;
  for (int my = 0; my < mask.Height(); ++my)
    for (int mx = 0; mx < mask.Width(); ++mx) {
      const int px = left + mx, py = top + my;
      // Mask pixels that fall outside the image are skipped.
      if (px < 0 || py < 0 || px >= grey.Width() || py >= grey.Height()) continue;
      float* p = grey.At(px, py);
      // Taking the maximum means overlapping text keeps the stronger coverage instead of adding
      // up.
      p[0] = std::max(p[0], mask.Get(mx, my) * value);
    }
}

void StarField(Image& image, Rng& rng, int count, float brightness) {
  for (int i = 0; i < count; ++i) {
    const float x = rng.Range(0, static_cast<float>(image.Width()));
    const float y = rng.Range(0, static_cast<float>(image.Height()));
    // Cubing the uniform value favours dim stars: half of the stars get less than 0.125 of the
    // full brightness.
    const float b = brightness * std::pow(rng.Uniform(), 3.0f);
    const Colour tint = Mix(Hex(0xAFC8FF), Hex(0xFFE8C8), rng.Uniform());
    AddGlow(image, x, y, rng.Range(0.5f, 1.2f), tint, b);
  }
}

void VerticalGradient(Image& image, Colour top, Colour bottom) {
  // The mix runs from 0 at the top row to just under 1 at the bottom row.
  image.Shade([&](float, float y) { return Mix(top, bottom, y / image.Height()); });
}
