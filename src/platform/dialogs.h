// Modal dialogs, drawn with Dear ImGui in windows of their own: the setup dialog
// (a picture, a text, two drop-down lists in group boxes, accept and cancel) and
// the report dialog (a banner picture, a text, an OK button below it).
//
// Each runs its own small event loop until it is answered. Events meant for the
// application window meanwhile are queued as messages for later, so the window
// misses nothing but gets no frames while a dialog is open. Button labels mark
// their key with '&' ("&Abandon all": the A key, with or without Alt).
#pragma once

#include <vector>

#include "platform/image.h"

namespace platform {

// True when dialogs can be seen and may be shown: the video system runs on a
// real screen and dialogs are not forbidden.
bool CanShowDialogs();

// Forbids dialogs for the rest of the process: an offline capture, or a test,
// that nobody watches must never wait for an answer. VANTARIS_NO_DIALOGS=1 in
// the environment forbids them from the start.
void ForbidDialogs();
bool DialogsForbidden();

enum class DialogResult { kAccepted, kCancelled, kFailed };

struct SetupDialogContent {
  const char* caption = "";
  ImageView logo;
  const char* text = "";
  const char* firstListLabel = "";
  std::vector<const char*> firstList;
  const char* secondListLabel = "";
  std::vector<const char*> secondList;
  const char* acceptLabel = "";
  const char* cancelLabel = "";
};

// Enter or the accept button accept; Esc, the cancel button and the close box
// cancel. *firstChoice and *secondChoice give the preselected rows and receive
// the chosen ones when accepted. kFailed when no dialog could be shown.
DialogResult RunSetupDialog(const SetupDialogContent& content, int* firstChoice,
                            int* secondChoice);

struct ReportDialogContent {
  ImageView banner;
  const char* text = "";
  const char* okLabel = "";
};

// Returns when the OK button, Enter, Esc or the close box is pressed, as a
// message box with OK alone does. The OK button sits below the text, whose box
// grows to hold every line. False when no dialog could be shown.
bool RunReportDialog(const ReportDialogContent& content);

}  // namespace platform
