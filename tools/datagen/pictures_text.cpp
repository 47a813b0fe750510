// Pictures made of words: the greetings backdrop, the three pictures of
// scrolling lines and the credits pictures with their alpha pictures. The
// credits stage cuts its pictures into horizontal bands at fixed heights, so
// each line here is placed inside the band the stage shows it in.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content.h"
#include "picture_kit.h"
#include "pictures.h"

namespace {

Image Greetings() {
  Image image = ScreenCanvas();
  image.Shade([](float x, float y) {
    const float wave = 0.5f + 0.5f * std::sin(x * 0.012f + 4 * Fbm(x / 300, y / 300, 111, 3));
    return Mix(Hex(0x03121A), Hex(0x0C2A3A), wave * (1 - y / kScreenHeight * 0.6f));
  });
  // The names stand in a column on the right: the scrolling lines pass over the left half.
  const int column = kScreenWidth * 3 / 4;
  GlowText(image, Typeface::kSerifItalic, "greetings", 96, column, 130, Align::kCentre, Hex(0x30C0B0), 1.0f, 10);
  DrawText(image, Typeface::kSerifItalic, "greetings", 96, column, 130, Align::kCentre, Hex(0xD0FFF0));
  DrawLine(image, column - 180, 165, column + 180, 165, 2, Hex(0x60A0A0), 0.8f);
  for (size_t i = 0; i < content::kGreetings.size(); ++i) {
    const std::string name(content::kGreetings[i]);
    DrawText(image, Typeface::kSans, name, 34, column, 220 + static_cast<int>(i) * 44, Align::kCentre, Hex(0x90C8D0), 0.9f, 2);
  }
  Vignette(image, 0.4f);
  return image;
}

// Five lines of text, one per band of 100 pixels from the top, on black.
Image ScrollLines(size_t first, size_t count) {
  constexpr int kSize = 512, kBand = 100, kMargin = 14;
  Image image(kSize, kSize, 3);
  // One size for all fourteen lines: the largest at which the longest still fits.
  float size = 54;
  for (std::string_view line : content::kScrollLines)
    size = std::min(size, Fonts().FitSize(Typeface::kSansBold, std::string(line), kSize - 2 * kMargin, 54));
  for (size_t i = 0; i < count; ++i) {
    const std::string line(content::kScrollLines[first + i]);
    const int baseline = static_cast<int>(i) * kBand + 66;
    GlowText(image, Typeface::kSansBold, line, size, kMargin, baseline, Align::kLeft, Hex(0x2060FF), 0.5f, 4);
    DrawText(image, Typeface::kSansBold, line, size, kMargin, baseline, Align::kLeft,
             [&](float, float y) { return Mix(Hex(0xFFFFFF), Hex(0xA0D8FF), (y - (baseline - 40)) / 50.0f); });
  }
  return image;
}

// A credits picture and its alpha picture, drawn together: every line is laid
// into both, the alpha taking the line's shape and a fainter glow around it.
struct CreditCanvas {
  static constexpr int kSize = 512;
  Image colour{kSize, kSize, 3};
  Image alpha{kSize, kSize, 1};
  Colour glow;

  explicit CreditCanvas(Colour glowColour) : glow(glowColour) { colour.Fill(Scale(glowColour, 0.6f)); }

  void Line(Typeface face, const std::string& text, float maxSize, int top, int bottom, Colour fillTop,
            Colour fillBottom) {
    const float size = std::min(Fonts().FitSize(face, text, kSize - 40, maxSize), (bottom - top) * 0.95f);
    // Centre the letters' body (about 0.72 of the size above the baseline) in the band.
    const int baseline = (top + bottom) / 2 + static_cast<int>(size * 0.33f);
    GlowText(colour, face, text, size, 20, baseline, Align::kLeft, glow, 0.8f, 5);
    DrawText(colour, face, text, size, 20, baseline, Align::kLeft, [&](float, float y) {
      return Mix(fillTop, fillBottom, std::clamp((y - (baseline - size * 0.75f)) / size, 0.0f, 1.0f));
    });
    MaskText(alpha, face, text, size, 20, baseline, Align::kLeft, 0.45f, 5);
    MaskText(alpha, face, text, size, 20, baseline, Align::kLeft, 1.0f, 0);
  }
};

void OpeningCredits(DataSet& data) {
  // The stage shows the picture in six bands cut at these heights (fractions of the picture).
  const float cuts[] = {0.0f, 0.16f, 0.322f, 0.494f, 0.6667f, 0.82f, 1.0f};
  CreditCanvas canvas(Hex(0x2040A0));
  for (int band = 0; band < 6; ++band) {
    const int top = static_cast<int>(cuts[band] * CreditCanvas::kSize) + 6;
    const int bottom = static_cast<int>(cuts[band + 1] * CreditCanvas::kSize) - 6;
    const std::string text(content::kOpeningBands[band]);
    const bool name = band == 0 || band % 2 == 1;  // the group's name and each member's handle stand out
    if (band == 1)
      canvas.Line(Typeface::kSerifItalic, text, 52, top, bottom, Hex(0xFFFFFF), Hex(0xB0D0FF));
    else if (name)
      canvas.Line(Typeface::kSansBold, text, 68, top, bottom, Hex(0xFFF4C0), Hex(0xFF9030));
    else
      canvas.Line(Typeface::kSans, text, 44, top, bottom, Hex(0xE0F0FF), Hex(0x80B0FF));
  }
  data.AddPicture("auth/credit0.jpg", canvas.colour, true);
  data.AddPicture("auth/credit0-a.jpg", canvas.alpha);
}

void MemberCredit(DataSet& data, int number, const content::Credit& credit, float cut1, float cut2) {
  const int size = CreditCanvas::kSize;
  const int split1 = static_cast<int>(cut1 * size), split2 = static_cast<int>(cut2 * size);
  CreditCanvas canvas(Hex(0x802060));
  canvas.Line(Typeface::kSerifItalic, std::string(credit.role), 60, 8, split1 - 8, Hex(0xFFFFFF), Hex(0xFFC0E0));
  canvas.Line(Typeface::kSansBold, std::string(credit.handle), 110, split1 + 8, split2 - 8, Hex(0xFFF8D0), Hex(0xFF8040));
  canvas.Line(Typeface::kSans, std::string(credit.remark), 36, split2 + 10, split2 + 70, Hex(0xE0E8FF), Hex(0xA0B0FF));
  // An ornament under the remark: a row of rings that thin out to the right.
  for (int i = 0; i < 9; ++i) {
    const float x = 40 + i * 52.0f, y = (split2 + 70 + size) / 2.0f, r = 18 - i * 1.6f;
    FillRing(canvas.colour, x, y, r, 4, Hex(0xFFB0E0));
    FillRing(canvas.alpha, x, y, r, 4, Colour{1, 1, 1}, 1.0f - i * 0.08f);
  }
  const std::string name = "auth/credit" + std::to_string(number);
  data.AddPicture(name + ".jpg", canvas.colour, true);
  data.AddPicture(name + "-a.jpg", canvas.alpha);
}

}  // namespace

void MakeTextPictures(DataSet& data) {
  data.AddPicture("back/greets_t.jpg", Resample(Greetings(), 1024, 512), true);
  data.AddPicture("g/1.jpg", ScrollLines(0, 5), true);
  data.AddPicture("g/2.jpg", ScrollLines(5, 5), true);
  data.AddPicture("g/3.jpg", ScrollLines(10, 4), true);
  OpeningCredits(data);
  // Where the stage cuts each member's picture into its three parts (credit1 .. credit4).
  const float cuts[4][2] = {{0.21875f, 0.46875f}, {0.234375f, 0.5078125f}, {0.21875f, 0.44921875f}, {0.1953125f, 0.46875f}};
  for (int i = 0; i < 4; ++i) MemberCredit(data, i + 1, content::kCredits[i], cuts[i][0], cuts[i][1]);
}
