// Image and Mask: float pixels, anti-aliased shapes, masks, blur and resampling.
#include "image.h"

#include <algorithm>
#include <cmath>

// This is linear interpolation: t = 0 gives a and t = 1 gives b. t is not clamped here.
Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour Scale(Colour c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Colour Add(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
// The hex value is split into 8-bit channels scaled to 0..1. For example, 0x303034 gives r = g =
// 48/255 ≈ 0.188 and b = 52/255 ≈ 0.204.
Colour Hex(uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f};
}

// Pixels are interleaved floats, row by row, and start at zero (black).
Image::Image(int width, int height, int channels)
    : width_(width), height_(height), channels_(channels),
      pixels_(static_cast<size_t>(width) * height * channels, 0.0f) {}

// Precondition: x and y lie inside the image, because only Blend and AddLight check bounds. A
// one-channel image reports its value in all three channels.
Colour Image::Get(int x, int y) const {
  const float* p = At(x, y);
  return channels_ == 1 ? Colour{p[0], p[0], p[0]} : Colour{p[0], p[1], p[2]};
}

// A one-channel image stores the plain mean of r, g and b, not the weighted luma that Grey uses.
void Image::Set(int x, int y, Colour c) {
  float* p = At(x, y);
  if (channels_ == 1) {
    p[0] = (c.r + c.g + c.b) / 3.0f;
  } else {
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
  }
}

// Points outside the image and alpha of zero or less are ignored. Alpha above 1 is capped at 1.
void Image::Blend(int x, int y, Colour c, float alpha) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0.0f) return;
  Set(x, y, Mix(Get(x, y), c, std::min(alpha, 1.0f)));
}

// Light is added, so channels can exceed 1 until ToBytes clamps them.
void Image::AddLight(int x, int y, Colour c, float amount) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || amount <= 0.0f) return;
  Set(x, y, Add(Get(x, y), Scale(c, amount)));
}

void Image::Fill(Colour c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) Set(x, y, c);
}

// The shader is sampled at pixel centres, so pixel (0, 0) is shaded at (0.5, 0.5).
void Image::Shade(const std::function<Colour(float x, float y)>& shade) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) Set(x, y, shade(x + 0.5f, y + 0.5f));
}

// Values are clamped to 0..1 and rounded, so 0.5 becomes lround(127.5) = 128.
std::vector<uint8_t> Image::ToBytes() const {
  std::vector<uint8_t> bytes(pixels_.size());
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const float v = std::clamp(pixels_[i], 0.0f, 1.0f);
    bytes[i] = static_cast<uint8_t>(std::lround(v * 255.0f));
  }
  return bytes;
}

Mask::Mask(int width, int height)
    : width_(width), height_(height), values_(static_cast<size_t>(width) * height, 0.0f) {}

// Reads outside the mask return 0, so blurring and painting can look past its edges.
float Mask::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0.0f;
  return values_[static_cast<size_t>(y) * width_ + x];
}

// Keeping the larger value makes overlapping shapes combine as a union, not a sum.
void Mask::Max(int x, int y, float v) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  float& cell = At(x, y);
  cell = std::max(cell, v);
}

// The distance is signed and negative inside a shape. With soft = 1, a distance of -0.5 gives full
// cover, 0 (on the edge) gives 0.5 and +0.5 gives nothing.
float Coverage(float distance, float soft) {
  return std::clamp(0.5f - distance / soft, 0.0f, 1.0f);
}

namespace {

// Visits the pixels of the box around a shape and blends by the shape's distance.
template <typename Distance>
void FillShape(Image& image, float x0, float y0, float x1, float y1, Colour c, float alpha,
               Distance distance) {
  // The box grows by one pixel on each side to take in the soft edge, then is clipped to the
  // image.
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  const int ix1 = std::min(image.Width() - 1, static_cast<int>(std::ceil(x1)) + 1);
  const int iy1 = std::min(image.Height() - 1, static_cast<int>(std::ceil(y1)) + 1);
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      const float cover = Coverage(distance(x + 0.5f, y + 0.5f));
      if (cover > 0.0f) image.Blend(x, y, c, cover * alpha);
    }
}

// The projection t is clamped to the segment, so points beyond an end measure to that end. A
// zero-length segment measures to its single point.
float SegmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float lengthSq = dx * dx + dy * dy;
  float t = lengthSq > 0.0f ? ((px - x0) * dx + (py - y0) * dy) / lengthSq : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

}  // namespace

// The disc's signed distance is the distance from the centre minus the radius.
void FillDisc(Image& image, float cx, float cy, float radius, Colour c, float alpha) {
  FillShape(image, cx - radius, cy - radius, cx + radius, cy + radius, c, alpha,
            [&](float x, float y) { return std::hypot(x - cx, y - cy) - radius; });
}

// The ring is a band of `thickness` centred on `radius`, so its distance is how far the point lies
// from that circle, less half the thickness.
void FillRing(Image& image, float cx, float cy, float radius, float thickness, Colour c,
              float alpha) {
  const float outer = radius + thickness * 0.5f;
  FillShape(image, cx - outer, cy - outer, cx + outer, cy + outer, c, alpha, [&](float x, float y) {
    return std::fabs(std::hypot(x - cx, y - cy) - radius) - thickness * 0.5f;
  });
}

// The rectangle's distance is the largest of the four signed edge distances, which is negative
// only when the point lies inside all four edges.
void FillRect(Image& image, float x0, float y0, float x1, float y1, Colour c, float alpha) {
  FillShape(image, x0, y0, x1, y1, c, alpha, [&](float x, float y) {
    return std::max(std::max(x0 - x, x - x1), std::max(y0 - y, y - y1));
  });
}

void DrawLine(Image& image, float x0, float y0, float x1, float y1, float thickness, Colour c,
              float alpha) {
  const float half = thickness * 0.5f;
  FillShape(image, std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half,
            std::max(y0, y1) + half, c, alpha,
            [&](float x, float y) { return SegmentDistance(x, y, x0, y0, x1, y1) - half; });
}

// Light falls off as exp(-d²), with d measured in radii. It is about 37% at one radius and about
// 0.0001 at the three-radius reach, where the box stops.
void AddGlow(Image& image, float cx, float cy, float radius, Colour c, float amount) {
  const float reach = radius * 3.0f;
  const int x0 = std::max(0, static_cast<int>(cx - reach));
  const int y0 = std::max(0, static_cast<int>(cy - reach));
  const int x1 = std::min(image.Width() - 1, static_cast<int>(cx + reach));
  const int y1 = std::min(image.Height() - 1, static_cast<int>(cy + reach));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
      image.AddLight(x, y, c, amount * std::exp(-d * d));
    }
}

// Mask pixel (mx, my) lands on image pixel (x + mx, y + my). The paint function is sampled in
// image coordinates, so a gradient stays fixed to the image.
void PaintMask(Image& image, const Mask& mask, int x, int y,
               const std::function<Colour(float x, float y)>& paint, float alpha) {
  for (int my = 0; my < mask.Height(); ++my)
    for (int mx = 0; mx < mask.Width(); ++mx) {
      const float cover = mask.Get(mx, my);
      if (cover > 0.0f) image.Blend(x + mx, y + my, paint(x + mx + 0.5f, y + my + 0.5f), cover * alpha);
    }
}

void PaintMask(Image& image, const Mask& mask, int x, int y, Colour c, float alpha) {
  PaintMask(image, mask, x, y, [c](float, float) { return c; }, alpha);
}

// Like PaintMask, but it adds light, so the colour brightens what lies beneath instead of covering
// it.
void LightMask(Image& image, const Mask& mask, int x, int y, Colour c, float amount) {
  for (int my = 0; my < mask.Height(); ++my)
    for (int mx = 0; mx < mask.Width(); ++mx) image.AddLight(x + mx, y + my, c, mask.Get(mx, my) * amount);
}

namespace {

// One box-blur pass along rows (dx = 1) or columns (dx = 0), clamped at the edges.
Mask BoxPass(const Mask& in, int radius, bool alongRows) {
  // This is a running-window sum. The window around 0 is summed first, with clamped reads
  // repeating the edge value. Each step then adds the entering sample and drops the leaving one.
  // With radius 1, each output is the mean of i - 1, i and i + 1.
  Mask out(in.Width(), in.Height());
  const int lines = alongRows ? in.Height() : in.Width();
  const int length = alongRows ? in.Width() : in.Height();
  const float scale = 1.0f / (2 * radius + 1);
  for (int line = 0; line < lines; ++line) {
    auto sample = [&](int i) {
      i = std::clamp(i, 0, length - 1);
      return alongRows ? in.Get(i, line) : in.Get(line, i);
    };
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i) sum += sample(i);
    for (int i = 0; i < length; ++i) {
      (alongRows ? out.At(i, line) : out.At(line, i)) = sum * scale;
      sum += sample(i + radius + 1) - sample(i - radius);
    }
  }
  return out;
}

}  // namespace

// Each pass blurs rows, then columns. Repeated box passes approach a Gaussian. Zero passes or
// radius 0 return a copy.
Mask Blur(const Mask& mask, int radius, int passes) {
  Mask out = mask;
  for (int i = 0; i < passes; ++i) out = BoxPass(BoxPass(out, radius, true), radius, false);
  return out;
}

// The zero border gives a later blur room to spread beyond the original edges.
Mask Pad(const Mask& mask, int border) {
  Mask out(mask.Width() + 2 * border, mask.Height() + 2 * border);
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x) out.At(x + border, y + border) = mask.Get(x, y);
  return out;
}

// Footprint example: shrinking 640 to 160 gives sx = 4, so target x = 1 averages source pixels 4
// to 7, each with weight 1.
Image Resample(const Image& image, int width, int height) {
  Image out(width, height, image.Channels());
  const float sx = static_cast<float>(image.Width()) / width;
  const float sy = static_cast<float>(image.Height()) / height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Average every source pixel that the target pixel's footprint touches,
      // weighted by the overlap, so shrinking neither aliases nor blurs.
      const float fx0 = x * sx, fx1 = (x + 1) * sx, fy0 = y * sy, fy1 = (y + 1) * sy;
      Colour sum{};
      float weight = 0.0f;
      for (int py = static_cast<int>(fy0); py < std::min<int>(std::ceil(fy1), image.Height()); ++py) {
        const float wy = std::min(fy1, py + 1.0f) - std::max(fy0, static_cast<float>(py));
        for (int px = static_cast<int>(fx0); px < std::min<int>(std::ceil(fx1), image.Width()); ++px) {
          const float w = wy * (std::min(fx1, px + 1.0f) - std::max(fx0, static_cast<float>(px)));
          sum = Add(sum, Scale(image.Get(px, py), w));
          weight += w;
        }
      }
      out.Set(x, y, Scale(sum, 1.0f / weight));
    }
  return out;
}

// The weights 0.299, 0.587 and 0.114 are the Rec. 601 luma weights.
Image Grey(const Image& image) {
  Image out(image.Width(), image.Height(), 1);
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const Colour c = image.Get(x, y);
      out.At(x, y)[0] = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    }
  return out;
}

// dx and dy run from -1 to 1 across the image. The factor is 1 at the centre, 1 - strength / 2 at
// the middle of each edge and 1 - strength at the corners, where dx² + dy² = 2.
void Vignette(Image& image, float strength) {
  const float cx = image.Width() * 0.5f, cy = image.Height() * 0.5f;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const float dx = (x + 0.5f - cx) / cx, dy = (y + 0.5f - cy) / cy;
      const float k = 1.0f - strength * std::min(1.0f, (dx * dx + dy * dy) * 0.5f);
      image.Set(x, y, Scale(image.Get(x, y), k));
    }
}
