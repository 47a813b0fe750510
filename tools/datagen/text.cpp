// FontLibrary: FreeType faces of the DejaVu family and line rendering into masks.
#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace {

// The constructor opens every font from this fixed folder, so a missing file makes Ok() false.
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// The order matches Typeface's, because Impl::Face indexes this array by the enum's value.
constexpr std::array<const char*, 7> kFontFiles = {
    "DejaVuSans.ttf",          "DejaVuSans-Bold.ttf",      "DejaVuSans-ExtraLight.ttf",
    "DejaVuSansCondensed-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-Bold.ttf",
    "DejaVuSansMono-Bold.ttf",
};

}  // namespace

struct FontLibrary::Impl {
  FT_Library library = nullptr;
  // Zero-initialised so the destructor can skip faces that were never opened.
  std::array<FT_Face, kFontFiles.size()> faces{};
  std::string error;

  FT_Face Face(Typeface face) const { return faces[static_cast<size_t>(face)]; }
};

// Stops at the first failure and records why. Faces opened before it stay open until the
// destructor frees them.
FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->library) != 0) {
    impl_->error = "FreeType could not start";
    return;
  }
  for (size_t i = 0; i < kFontFiles.size(); ++i) {
    const std::string path = std::string(kFontDir) + kFontFiles[i];
    if (FT_New_Face(impl_->library, path.c_str(), 0, &impl_->faces[i]) != 0) {
      impl_->error = "cannot open the font " + path + " (install fonts-dejavu-core)";
      return;
    }
  }
}

// Every face is released before the library that owns it.
FontLibrary::~FontLibrary() {
  for (FT_Face face : impl_->faces)
    if (face != nullptr) FT_Done_Face(face);
  if (impl_->library != nullptr) FT_Done_FreeType(impl_->library);
}

bool FontLibrary::Ok() const { return impl_->error.empty(); }
const std::string& FontLibrary::Error() const { return impl_->error; }

namespace {

// Walks `text` glyph by glyph with kerning and tracking: each glyph that loads
// with `loadFlags` is handed to `place` at its pen position (26.6 fixed point)
// while it is the face's current glyph. Returns the pen advance of the line.
long WalkLine(FT_Face face, const std::string& text, float tracking, FT_Int32 loadFlags,
              const std::function<void(long pen)>& place) {
  long pen = 0;
  FT_UInt previous = 0;
  for (unsigned char ch : text) {
    const FT_UInt glyph = FT_Get_Char_Index(face, ch);
    // Kerning applies only when both glyph indices are nonzero, because index 0 marks a character
    // the font lacks.
    if (previous != 0 && glyph != 0) {
      FT_Vector kerning{};
      FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kerning);
      pen += kerning.x;
    }
    if (FT_Load_Glyph(face, glyph, loadFlags) == 0) {
      place(pen);
      pen += face->glyph->advance.x;
    }
    // Tracking is added even when the glyph fails to load: 1.5 px becomes lround(96) = 96 units.
    pen += std::lround(tracking * 64.0f);
    previous = glyph;
  }
  return pen;
}

// Pen advance of the whole line in 26.6 fixed point, with kerning and tracking.
long LineAdvance(FT_Face face, const std::string& text, float tracking) {
  return WalkLine(face, text, tracking, FT_LOAD_DEFAULT, [](long) {});
}

// Adds a rendered glyph's coverage to `line`, its origin at `pen`.
void DrawGlyph(const FT_GlyphSlotRec& glyph, long pen, TextLine* line) {
  const FT_Bitmap& bitmap = glyph.bitmap;
  // The extra column shifts each glyph one pixel right, into the margin Render adds to the width.
  // For example, pen 200 gives 3 px, and with bitmap_left 1 the glyph starts at column 5.
  const int left = static_cast<int>(pen / 64) + glyph.bitmap_left + 1;
  const int top = line->baseline - glyph.bitmap_top;
  for (unsigned row = 0; row < bitmap.rows; ++row)
    for (unsigned col = 0; col < bitmap.width; ++col)
      line->mask.Max(left + static_cast<int>(col), top + static_cast<int>(row),
                     bitmap.buffer[row * bitmap.pitch + col] / 255.0f);
}

}  // namespace

TextLine FontLibrary::Render(Typeface which, const std::string& text, float pixelSize,
                             float tracking) const {
  TextLine line;
  FT_Face face = impl_->Face(which);
  if (face == nullptr) return line;
  // At 72 dpi the point size equals the pixel size, given here in 26.6 units.
  FT_Set_Char_Size(face, 0, std::lround(pixelSize * 64.0f), 72, 72);
  // The ascender is rounded up and the (negative) descender down, so an ascender of 15.2 and a
  // descender of -3.4 give rows 16 and -4 and a 20-row mask.
  const int ascender = static_cast<int>(std::ceil(face->size->metrics.ascender / 64.0));
  const int descender = static_cast<int>(std::floor(face->size->metrics.descender / 64.0));
  const int width = static_cast<int>(std::ceil(LineAdvance(face, text, tracking) / 64.0)) + 2;
  line.mask = Mask(width, ascender - descender);
  line.baseline = ascender;

  // The second walk uses the size set above and renders each glyph into the mask.
  WalkLine(face, text, tracking, FT_LOAD_RENDER, [&](long pen) { DrawGlyph(*face->glyph, pen, &line); });
  return line;
}

float FontLibrary::FitSize(Typeface which, const std::string& text, float width, float maxSize,
                           float tracking) const {
  FT_Face face = impl_->Face(which);
  if (face == nullptr) return maxSize;
  float size = maxSize;
  // The size shrinks 3% a step (40, 38.8, 37.6, ...) until the line fits or the size falls to 4 or
  // below. A maxSize of 4 or less returns unmeasured.
  while (size > 4.0f) {
    FT_Set_Char_Size(face, 0, std::lround(size * 64.0f), 72, 72);
    if (LineAdvance(face, text, tracking) / 64.0f <= width) break;
    size *= 0.97f;
  }
  return size;
}

const FontLibrary& Fonts() {
  // A function-local static, so it is built once, on the first call.
  static const FontLibrary fonts;
  return fonts;
}

int AlignedX(int x, int width, Align align) {
  switch (align) {
    // Integer halving: x 100 with width 51 starts at 75.
    case Align::kCentre: return x - width / 2;
    case Align::kRight: return x - width;
    case Align::kLeft: break;
  }
  return x;
}
