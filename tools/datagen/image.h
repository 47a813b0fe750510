// Image: the generator's drawing surface. Pixels are floats in 0..1 (one grey or
// three RGB channels per pixel), so that layers, glows and gradients can be
// stacked without clipping until the picture is turned into bytes at the end.
//
// Drawing is in pixel coordinates with the origin at the top-left corner and y
// growing downwards, as the pictures are stored. Shapes are anti-aliased by
// coverage: each primitive computes a signed distance and turns it into a soft
// edge one pixel wide.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct Colour {
  float r = 0, g = 0, b = 0;
};

Colour Mix(Colour a, Colour b, float t);
Colour Scale(Colour c, float k);
Colour Add(Colour a, Colour b);
// 0xRRGGBB.
Colour Hex(uint32_t rgb);

class Image {
 public:
  Image() = default;
  Image(int width, int height, int channels);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Channels() const { return channels_; }

  float* At(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * channels_]; }
  const float* At(int x, int y) const {
    return &pixels_[(static_cast<size_t>(y) * width_ + x) * channels_];
  }

  Colour Get(int x, int y) const;
  void Set(int x, int y, Colour c);
  // Lays `c` over the pixel with opacity `alpha`.
  void Blend(int x, int y, Colour c, float alpha);
  // Adds `c` times `amount` to the pixel (light).
  void AddLight(int x, int y, Colour c, float amount);

  void Fill(Colour c);
  // Calls `shade` for every pixel centre (x + 0.5, y + 0.5) and stores its result.
  void Shade(const std::function<Colour(float x, float y)>& shade);

  // Bytes, rows top first, channels interleaved; values clamped to 0..255.
  std::vector<uint8_t> ToBytes() const;

 private:
  int width_ = 0;
  int height_ = 0;
  int channels_ = 0;
  std::vector<float> pixels_;
};

// A coverage mask (0..1 per pixel), used for text and for shapes that are lit,
// blurred or stroked before they reach a picture.
class Mask {
 public:
  Mask() = default;
  Mask(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  float Get(int x, int y) const;  // 0 outside
  float& At(int x, int y) { return values_[static_cast<size_t>(y) * width_ + x]; }
  void Max(int x, int y, float v);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<float> values_;
};

// Soft coverage of a signed distance (negative inside), with an edge `soft` pixels wide.
float Coverage(float distance, float soft = 1.0f);

// Shapes, filled with `c` at `alpha`.
void FillDisc(Image& image, float cx, float cy, float radius, Colour c, float alpha = 1.0f);
void FillRing(Image& image, float cx, float cy, float radius, float thickness, Colour c,
              float alpha = 1.0f);
void FillRect(Image& image, float x0, float y0, float x1, float y1, Colour c, float alpha = 1.0f);
void DrawLine(Image& image, float x0, float y0, float x1, float y1, float thickness, Colour c,
              float alpha = 1.0f);
// A soft additive glow: light that falls off as exp(-(d / radius)^2).
void AddGlow(Image& image, float cx, float cy, float radius, Colour c, float amount);

// Lays a mask at (x, y) over the image, colour by pixel from `paint`.
void PaintMask(Image& image, const Mask& mask, int x, int y,
               const std::function<Colour(float x, float y)>& paint, float alpha = 1.0f);
void PaintMask(Image& image, const Mask& mask, int x, int y, Colour c, float alpha = 1.0f);
// Adds the mask's light at (x, y).
void LightMask(Image& image, const Mask& mask, int x, int y, Colour c, float amount);

// A separable box blur applied `passes` times (three passes come close to a Gaussian).
Mask Blur(const Mask& mask, int radius, int passes = 3);
// The mask grown by `border` pixels on each side, with blank margins.
Mask Pad(const Mask& mask, int border);

// Area-averaging resample to any size (used to draw at a screen's 4:3 shape and
// store at power-of-two sizes).
Image Resample(const Image& image, int width, int height);
// The luminance of an RGB image as a one-channel image.
Image Grey(const Image& image);
// Multiplies each pixel by a vignette that darkens towards the corners.
void Vignette(Image& image, float strength);
