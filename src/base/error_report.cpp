// Error reports: the result-code table, the one-line form for standard error,
// and the dialog with its banner where a screen can show it.
#include "base/error_report.h"

#include <cstdio>

#include "platform/dialogs.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "resources/artwork.h"

namespace {

struct ResultText {
  uint32_t code;
  const char* message;
};

constexpr ResultText kResultTexts[] = {
    {0x00000000u, "This should never happen!\nError code is 'OK'."},
    {0x00000002u, "File not found."},
    {0x80004005u, "Execution failed."},
    {0x8000FFFFu, "An unexpected error occurred."},
    {0x8007000Eu, "There's not enough memory available."},
    {0x80070057u, "One or more of the arguments passed in is invalid."},
    {0x887602BCu, "OpenGL: Cannot find desired pixel format."},
    {0x887602BDu, "OpenGL: Cannot set pixel format."},
    {0x887602BEu, "OpenGL: Cannot create context."},
    {0x887602BFu, "OpenGL: Cannot make context current."},
    {0xFFFFFFFFu, "The display driver failed the specified graphics mode."},
    {0xFFFFFFFEu, "The graphics mode is not supported."},
    {0xFFFFFFFDu, "Windows NT: Unable to write settings to the registry."},
    {0xFFFFFFFCu, "An invalid set of flags was passed in."},
    {0xFFFFFFFBu,
     "An invalid parameter was passed in. This can include an invalid flag or combination of "
     "flags."},
};

// The report as one line for standard error: line breaks become blanks, the
// blank line after the place becomes ": ".
std::string OneLine(const char* message, const char* source, int line) {
  std::string text = "File: " + std::string(source) + ", line #" + std::to_string(line) + ": ";
  for (const char* c = message; *c != '\0'; ++c) text += *c == '\n' ? ' ' : *c;
  return text;
}

// Waits for the user where a dialog can be seen; the pointer is shown meanwhile.
void ShowReportDialog(const std::string& text, int fatal) {
  if (!platform::CanShowDialogs()) return;
  const Artwork banner = fatal ? FatalBanner() : WarningBanner();
  platform::ShowCursor(true);
  platform::RunReportDialog({{banner.width, banner.height, banner.rgba.data()}, text.c_str(), "OK"});
  platform::ShowCursor(false);
}

}  // namespace

const char* ResultMessage(int32_t code) {
  for (const ResultText& entry : kResultTexts) {
    if (entry.code == static_cast<uint32_t>(code)) return entry.message;
  }
  return "Generic application error.";
}

std::string ReportText(const char* message, const char* source, int line) {
  return "File: " + std::string(source) + ", line #" + std::to_string(line) + "\n\n" + message;
}

int ErrorReport(const char* message, int fatal, const char* source, int line) {
  std::fprintf(stderr, "Vantaris %s: %s\n", fatal ? "CRITICAL ERROR" : "WARNING",
               OneLine(message, source, line).c_str());
  ShowReportDialog(ReportText(message, source, line), fatal);
  if (fatal != 1) return fatal;
  // The show ends through its message loop, and the exit code says it failed.
  platform::PostQuitMessage(kFatalExitCode);
  return 0;
}

int ReportResult(int32_t code, int fatal, const char* source, int line) {
  return ErrorReport(ResultMessage(code), fatal, source, line);
}
