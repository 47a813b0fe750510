// ContactSheet: thumbnails in a grid on a dark grey ground, names underneath.
#include "contact_sheet.h"

#include <algorithm>

#include "picture_kit.h"
#include "writers/png_writer.h"

namespace {

constexpr int kColumns = 8;
constexpr int kThumb = 160;     // the largest side of a thumbnail
constexpr int kCellWidth = 176;
constexpr int kCellHeight = 196;

}  // namespace

// Entries appear in the order they were added. With no entries, rows is clamped to 1, so the
// result is still a 1408x196 grey sheet.
std::vector<uint8_t> ContactSheet(const DataSet& data) {
  const auto& entries = data.Sheet();
  const int rows = (static_cast<int>(entries.size()) + kColumns - 1) / kColumns;
  Image sheet(kColumns * kCellWidth, std::max(1, rows) * kCellHeight, 3);
  sheet.Fill(Hex(0x303034));
  for (size_t i = 0; i < entries.size(); ++i) {
    const Image& picture = entries[i].picture;
    // The scale brings the longer side to kThumb. A 640x480 picture gives 0.25 and a 160x120
    // thumbnail. It is centred in its cell at left offset (176 - 160) / 2 = 8 and top offset 8 +
    // (160 - 120) / 2 = 28.
    const float scale = static_cast<float>(kThumb) / std::max(picture.Width(), picture.Height());
    const int w = std::max(1, static_cast<int>(picture.Width() * scale));
    const int h = std::max(1, static_cast<int>(picture.Height() * scale));
    const Image thumb = Resample(picture, w, h);
    const int left = static_cast<int>(i % kColumns) * kCellWidth + (kCellWidth - w) / 2;
    const int top = static_cast<int>(i / kColumns) * kCellHeight + 8 + (kThumb - h) / 2;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) sheet.Set(left + x, top + y, thumb.Get(x, y));
    const int centre = static_cast<int>(i % kColumns) * kCellWidth + kCellWidth / 2;
    // The name's baseline sits 26 pixels below the 160-pixel thumbnail box.
    const int baseline = static_cast<int>(i / kColumns) * kCellHeight + kThumb + 26;
    DrawText(sheet, Typeface::kSans, entries[i].path, 12, centre, baseline, Align::kCentre, Hex(0xF0F0F0));
  }
  const std::vector<uint8_t> pixels = sheet.ToBytes();
  return EncodePng(pixels.data(), sheet.Width(), sheet.Height(), 3);
}
