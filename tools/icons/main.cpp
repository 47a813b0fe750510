// vantaris_icons: draws the program's emblem as the desktop's icons, one PNG for
// each usual size of the hicolor theme.
//
//   vantaris_icons OUT     writes OUT/hicolor/NxN/apps/vantaris.png
//
// The build runs it; the install puts OUT/hicolor under share/icons.
#include <cstdio>
#include <filesystem>
#include <string>

#include "resources/artwork.h"
#include "writers/png_writer.h"
#include "writers/whole_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool WriteIcon(const fs::path& out, int size, std::string* error) {
  const std::string side = std::to_string(size);
  const fs::path folder = out / "hicolor" / (side + "x" + side) / "apps";
  std::error_code made;
  fs::create_directories(folder, made);
  if (made) {
    *error = "cannot make " + folder.string() + ": " + made.message();
    return false;
  }
  const Artwork icon = Emblem(size);
  return WriteWholeFile(folder / "vantaris.png", EncodePng(icon.rgba.data(), icon.width, icon.height, 4), error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: vantaris_icons OUT     writes OUT/hicolor/NxN/apps/vantaris.png\n", stderr);
    return 2;
  }
  std::string error;
  for (int size : kSizes) {
    if (!WriteIcon(argv[1], size, &error)) {
      std::fprintf(stderr, "vantaris_icons: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
