// Choosing each order's picture and laying the sheet out with its labels.
#include "order_sheet.h"

#include <algorithm>

#include "capture/capture_progress.h"
#include "picture_kit.h"
#include "writers/png_writer.h"
#include "writers/whole_file.h"

namespace {

// Each cell is the picture plus kGap to its right and kLabelHeight below it for the label.
// kMiddleRow is the row within an order from which a picture counts as the order's middle.
constexpr int kColumns = 8;
constexpr int kGap = 8;
constexpr int kLabelHeight = 22;
constexpr int kMiddleRow = 32;
constexpr float kLabelSize = 12.0f;

Image ToImage(const CapturedPicture& picture) {
  Image image(picture.width, picture.height, 3);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* pixel = picture.rgba + (static_cast<size_t>(y) * picture.width + x) * 4;
      image.Set(x, y, {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f});
    }
  }
  return image;
}

}  // namespace

// The position holds the order in its high 16 bits and the row in its low 16. For example,
// 0x00030028 is order 3, row 40, which counts as middle. An order's first picture is kept until
// the first middle picture arrives and replaces it. Later middle pictures change nothing. The
// error is never set, so the call always returns true.
bool OrderSheet::Add(const CapturedPicture& picture, std::string*) {
  const int order = picture.position >> 16;
  const bool middle = (picture.position & 0xFFFF) >= kMiddleRow;
  const auto found = kept_.find(order);
  if (found == kept_.end() || (middle && !found->second.middle)) {
    kept_[order] = {ToImage(picture), picture.time, middle};
  }
  return true;
}

bool OrderSheet::Finish(std::string* error) {
  if (kept_.empty()) {
    *error = "no picture was captured";
    return false;
  }
  // Every cell takes its size from the lowest-numbered order's picture.
  const Image& any = kept_.begin()->second.picture;
  const int cellWidth = any.Width() + kGap;
  const int cellHeight = any.Height() + kLabelHeight;
  // Rows round up: 17 orders give (17 + 7) / 8 = 3 rows. With 240x180 pictures, cellWidth is 248
  // and the sheet is 8 * 248 + 8 = 1992 wide.
  const int rows = (static_cast<int>(kept_.size()) + kColumns - 1) / kColumns;
  Image sheet(kColumns * cellWidth + kGap, rows * cellHeight + kGap, 3);
  sheet.Fill(Hex(0x303034));
  int cell = 0;
  // The map iterates in rising order number, so cells fill left to right, then top down.
  for (const auto& [order, kept] : kept_) {
    const int left = kGap + cell % kColumns * cellWidth;
    const int top = kGap + cell / kColumns * cellHeight;
    for (int y = 0; y < kept.picture.Height(); ++y) {
      for (int x = 0; x < kept.picture.Width(); ++x) sheet.Set(left + x, top + y, kept.picture.Get(x, y));
    }
    const std::string label = "order " + std::to_string(order) + "  " + ClockText(kept.time, false);
    // The label is centred under its picture, with its baseline 7 pixels above the bottom of the
    // label band.
    DrawText(sheet, Typeface::kSans, label, kLabelSize, left + kept.picture.Width() / 2,
             top + kept.picture.Height() + kLabelHeight - 7, Align::kCentre, Hex(0xF0F0F0));
    ++cell;
  }
  // The pixels are clamped to bytes, encoded as a three-channel PNG and written to the output file
  // in one call.
  const std::vector<uint8_t> pixels = sheet.ToBytes();
  return WriteWholeFile(file_, EncodePng(pixels.data(), sheet.Width(), sheet.Height(), 3), error);
}
