// Helpers shared by the picture families: screen-shaped canvases, text placed
// and lit on a picture, palettes, star fields.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "image.h"
#include "noise.h"
#include "text.h"

// Full-screen pictures are drawn at the screen's 4:3 shape and stored at
// power-of-two sizes; the stage stretches them back over the screen.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
Image ScreenCanvas(int channels = 3);

// A palette of colour stops at rising positions in 0..1.
struct ColourStop {
  float at;
  Colour colour;
};
Colour Palette(const std::vector<ColourStop>& stops, float t);

// Paints one line of text with its baseline at `baseline`; returns the line's
// left edge and width in pixels.
struct Placed {
  int left = 0;
  int width = 0;
};
Placed DrawText(Image& image, Typeface face, const std::string& text, float size, int x, int baseline,
                Align align, const std::function<Colour(float x, float y)>& paint, float alpha = 1.0f,
                float tracking = 0);
Placed DrawText(Image& image, Typeface face, const std::string& text, float size, int x, int baseline,
                Align align, Colour colour, float alpha = 1.0f, float tracking = 0);
// Adds a soft glow of the text's shape (blurred by `radius`) as light.
void GlowText(Image& image, Typeface face, const std::string& text, float size, int x, int baseline,
              Align align, Colour colour, float amount, int radius, float tracking = 0);
// The text's coverage laid into a one-channel image (for alpha pictures), blurred
// by `soften` pixels when above 0.
void MaskText(Image& grey, Typeface face, const std::string& text, float size, int x, int baseline,
              Align align, float value, int soften = 0, float tracking = 0);

// Scatters `count` small stars of random brightness (up to `brightness`).
void StarField(Image& image, Rng& rng, int count, float brightness);
// A vertical gradient from `top` to `bottom`.
void VerticalGradient(Image& image, Colour top, Colour bottom);
