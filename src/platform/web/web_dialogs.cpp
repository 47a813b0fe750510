// Dialogs in a page: the setup dialog is never shown (the page plays in one
// mode), and a report appears on the page over the show, which goes on as
// after OK.
#include <emscripten/emscripten.h>

#include "platform/dialogs.h"

namespace platform {

namespace {

EM_JS(void, ShowReportOnPage, (const char* text), {
  if (Module.showReport) Module.showReport(UTF8ToString(text));
});

}  // namespace

bool CanShowDialogs() { return !DialogsForbidden(); }

DialogResult RunSetupDialog(const SetupDialogContent&, int*, int*) { return DialogResult::kFailed; }

bool RunReportDialog(const ReportDialogContent& content) {
  ShowReportOnPage(content.text);
  return true;
}

}  // namespace platform
