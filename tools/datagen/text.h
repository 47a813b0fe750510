// Text for the pictures: lines of text rendered with FreeType from the DejaVu
// fonts (Debian's fonts-dejavu-core) into anti-aliased coverage masks, which the
// picture code then paints, lights or blurs into a glow.
#pragma once

#include <memory>
#include <string>

#include "image.h"

enum class Typeface {
  kSans,
  kSansBold,
  kSansLight,
  kCondensedBold,
  kSerifItalic,
  kSerifBold,
  kMonoBold,
};

// One rendered line: the mask spans the line's advance width and the font's
// ascender to descender; `baseline` is the mask row of the baseline.
struct TextLine {
  Mask mask;
  int baseline = 0;
};

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // False when FreeType or a font file could not be opened; Error() tells which.
  bool Ok() const;
  const std::string& Error() const;

  // `text` is ASCII; `pixelSize` is the em size; `tracking` adds pixels between letters.
  TextLine Render(Typeface face, const std::string& text, float pixelSize, float tracking = 0) const;
  // The largest size up to `maxSize` at which `text` is at most `width` pixels wide.
  float FitSize(Typeface face, const std::string& text, float width, float maxSize,
                float tracking = 0) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The fonts of the whole generator (opened on first use).
const FontLibrary& Fonts();

enum class Align { kLeft, kCentre, kRight };

// Where a line of width `width` starts when aligned to `x` (left, centre or right).
int AlignedX(int x, int width, Align align);
