/*
 * Turns 32-bit result codes into texts and writes warning or critical lines to standard error.
 * ResultMessage looks a code up in a fixed table, and ReportResult passes that text to
 * ErrorReport.
 */
#include "app/error_report.h"

#include <cstdio>

namespace {

struct ResultText {
  uint32_t code;
  const char* message;
};

// Searched in order, first match wins. A code not in the table gets the generic text.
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

}  // namespace

const char* ResultMessage(int32_t code) {
  for (const ResultText& entry : kResultTexts) {
    // The cast compares a negative int32_t by its bit pattern, so -1 matches 0xFFFFFFFF.
    if (entry.code == static_cast<uint32_t>(code)) return entry.message;
  }
  return "Generic application error.";
}

int ErrorReport(const char* message, int fatal, const char* source, int line) {
  std::fprintf(stderr, "%s: File: %s, line #%d: %s\n", fatal ? "CRITICAL ERROR" : "WARNING",
               source, line, message);
  // Any nonzero fatal prints "CRITICAL ERROR". A fatal of 1 or 0 returns 0, and any other value
  // comes back unchanged: 2 returns 2.
  return fatal == 1 ? 0 : fatal;
}

int ReportResult(int32_t code, int fatal, const char* source, int line) {
  return ErrorReport(ResultMessage(code), fatal, source, line);
}
