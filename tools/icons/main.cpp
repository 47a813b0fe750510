// vantaris_icons: draws the program's emblem as the desktop's icons, one PNG for
// each usual size of the hicolor theme, and as the Windows program's icon.
//
//   vantaris_icons OUT     writes OUT/hicolor/NxN/apps/vantaris.png and OUT/vantaris.ico
//
// The build runs it; the install puts OUT/hicolor under share/icons, the
// Windows build puts vantaris.ico into vantaris.exe.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/artwork.h"
#include "writers/ico_writer.h"
#include "writers/png_writer.h"
#include "writers/whole_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The sides Explorer's views and the taskbar ask a program's icon for.
constexpr int kWindowsSizes[] = {16, 24, 32, 48, 64, 256};

std::vector<uint8_t> EmblemPng(int size) {
  const Artwork icon = Emblem(size);
  return EncodePng(icon.rgba.data(), icon.width, icon.height, 4);
}

bool WriteIcon(const fs::path& out, int size, std::string* error) {
  const std::string side = std::to_string(size);
  const fs::path folder = out / "hicolor" / (side + "x" + side) / "apps";
  std::error_code made;
  fs::create_directories(folder, made);
  if (made) {
    *error = "cannot make " + folder.string() + ": " + made.message();
    return false;
  }
  return WriteWholeFile(folder / "vantaris.png", EmblemPng(size), error);
}

bool WriteWindowsIcon(const fs::path& out, std::string* error) {
  std::vector<IcoPicture> pictures;
  for (int size : kWindowsSizes) pictures.push_back({size, EmblemPng(size)});
  return WriteWholeFile(out / "vantaris.ico", EncodeIco(pictures), error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: vantaris_icons OUT     writes OUT/hicolor/NxN/apps/vantaris.png and OUT/vantaris.ico\n",
               stderr);
    return 2;
  }
  std::string error;
  bool written = true;
  for (int size : kSizes) written = written && WriteIcon(argv[1], size, &error);
  if (written && WriteWindowsIcon(argv[1], &error)) return 0;
  std::fprintf(stderr, "vantaris_icons: %s\n", error.c_str());
  return 1;
}
