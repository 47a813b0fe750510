/*
 * Builds the setup dialog's texts and lists from the resolution and refresh tables, hands them to
 * the platform dialog, and turns the two chosen rows back into a mode. The list rows are in table
 * order, so a returned row indexes the table directly.
 */
#include "app/setup_dialog.h"

#include "platform/dialogs.h"
#include "resources/artwork.h"

ChosenMode ModeFromRows(int resolutionRow, int refreshRow) {
  // Both rows must be in range of their tables; no bounds check is made.
  const Resolution& resolution = kResolutions[resolutionRow];
  // For example, rows 3 and 4 give {1024, 768, 75}.
  return {resolution.width, resolution.height, kRefreshRates[refreshRow].hz};
}

SetupAnswer RunSetupDialog(ChosenMode* mode) {
  const Artwork logo = SetupLogo();
  platform::SetupDialogContent content;
  content.caption = "Vantaris Tessary '2000";
  content.logo = {logo.width, logo.height, logo.rgba.data()};
  content.text =
      "Please select screen resolution and refresh rate. Color-depth depends on your desktop "
      "settings since we use OpenGL interface.";
  content.firstListLabel = "Screen resolution";
  for (const Resolution& row : kResolutions) content.firstList.push_back(row.name);
  content.secondListLabel = "Refresh rate";
  for (const RefreshRate& row : kRefreshRates) content.secondList.push_back(row.name);
  content.acceptLabel = "&Let's ride!";
  content.cancelLabel = "&Abandon all";

  // Both rows start at 0, so 640x480 at the default refresh comes preselected.
  int resolutionRow = 0;
  int refreshRow = 0;
  switch (platform::RunSetupDialog(content, &resolutionRow, &refreshRow)) {
    case platform::DialogResult::kAccepted:
      *mode = ModeFromRows(resolutionRow, refreshRow);
      return SetupAnswer::kAccepted;
    case platform::DialogResult::kCancelled:
      return SetupAnswer::kCancelled;
    // A dialog that could not be shown becomes kNotShown, and *mode is left untouched.
    case platform::DialogResult::kFailed:
      break;
  }
  return SetupAnswer::kNotShown;
}
