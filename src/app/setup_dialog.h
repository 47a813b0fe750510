// The setup dialog: the user picks a screen resolution and a refresh rate from
// two fixed tables, or abandons the show before anything has been opened.
#pragma once

#include "app/shell.h"

struct Resolution {
  const char* name;  // up to 31 characters
  int width;
  int height;
};

struct RefreshRate {
  const char* name;  // up to 31 characters
  int hz;            // 0 = the driver's default
};

inline constexpr Resolution kResolutions[] = {
    {"640x480", 640, 480},   {"320x240", 320, 240},   {"800x600", 800, 600},
    {"1024x768", 1024, 768}, {"1280x960", 1280, 960},
};

inline constexpr RefreshRate kRefreshRates[] = {
    {"Default", 0}, {"60Hz", 60}, {"70Hz", 70}, {"72Hz", 72},
    {"75Hz", 75},   {"85Hz", 85}, {"100Hz", 100},
};

// The mode of a row of each table.
ChosenMode ModeFromRows(int resolutionRow, int refreshRow);

enum class SetupAnswer { kAccepted, kCancelled, kNotShown };

// Shows the dialog with the first row of each list selected; stores the choice
// in *mode when accepted. kNotShown leaves *mode as it was.
SetupAnswer RunSetupDialog(ChosenMode* mode);
