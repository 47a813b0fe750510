// OrderSheet: the capture output behind the contact sheet. Of every music order
// it keeps the picture at the order's middle (its first picture at row 32 or
// later; the order's first picture when none is that late) and lays them out in
// a grid, each labelled with its order and the time it shows.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "capture/capture_output.h"
#include "image.h"

class OrderSheet : public CaptureOutput {
 public:
  explicit OrderSheet(std::string file) : file_(std::move(file)) {}

  bool Prepare(std::string*) override { return true; }
  std::filesystem::path SoundFile() const override { return {}; }
  bool Begin(int64_t, std::string*) override { return true; }
  bool Add(const CapturedPicture& picture, std::string* error) override;
  // Lays out the sheet and writes it as PNG.
  bool Finish(std::string* error) override;
  void Abandon() override {}
  std::string Where() const override { return file_; }

  size_t Orders() const { return kept_.size(); }

 private:
  struct Kept {
    Image picture;
    double time = 0.0;
    bool middle = false;  // taken at row 32 or later
  };

  std::string file_;
  std::map<int, Kept> kept_;  // by order
};
