// The program's own artwork, drawn in code when asked for: the setup dialog's
// logo (80 x 60), the CRITICAL ERROR and WARNING banners of the report dialogs
// (256 x 52 each) and the window icon (32 x 32), whose emblem is also drawn at
// the sizes of the desktop's icons. Nothing is read from disk.
#pragma once

#include <vector>

struct Artwork {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;  // top row first, 4 bytes a pixel
};

Artwork SetupLogo();
Artwork FatalBanner();
Artwork WarningBanner();
Artwork WindowIcon();
// The icon's emblem on a square of `size` pixels a side (the installed icons).
Artwork Emblem(int size);
