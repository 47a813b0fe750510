// Every problem the user is told about goes through `ErrorReport`: one line on
// standard error, and a modal dialog (CRITICAL ERROR or WARNING banner) where a
// screen exists. A fatal report then makes the program quit with exit code 1; a
// warning lets it go on. `ReportResult` turns a result code into its message.
#pragma once

#include <cstdint>
#include <string>

// Result codes shared by the whole program (HRESULT-style values as signed ints).
constexpr int32_t kResultOk = 0;
constexpr int32_t kResultFileNotFound = 2;
constexpr int32_t E_FAIL_CODE = static_cast<int32_t>(0x80004005u);
constexpr int32_t E_UNEXPECTED_CODE = static_cast<int32_t>(0x8000FFFFu);
constexpr int32_t E_OUTOFMEMORY_CODE = static_cast<int32_t>(0x8007000Eu);
constexpr int32_t E_INVALIDARG_CODE = static_cast<int32_t>(0x80070057u);

// Shows `message` as "File: <source>, line #<line>\n\n<message>". `fatal` is 1 for
// a fatal report, 0 for a warning. Returns 0 for a fatal report, otherwise `fatal`.
int ErrorReport(const char* message, int fatal, const char* source, int line);

// Looks `code` up in the result-code table and reports its message.
int ReportResult(int32_t code, int fatal, const char* source, int line);

// The table's message for `code` ("Generic application error." when unlisted).
const char* ResultMessage(int32_t code);

// The dialog's text: "File: <source>, line #<line>", a blank line, the message.
std::string ReportText(const char* message, const char* source, int line);

// The exit code of a process ended by a fatal report.
constexpr int kFatalExitCode = 1;
