// Error reports: the result-code table, the dialog's text, the one line on
// standard error, and what a fatal report and a warning do afterwards.
#include "base/error_report.h"

#include <gtest/gtest.h>

#include <string>

#include "support/quit_message.h"

namespace {

// Each listed code maps to its own text, while unlisted codes such as 1, 0xFFFFFFFA and
// 0x887602C0, which follows the four OpenGL codes, all fall back to the generic text.
TEST(ResultMessage, GivesEveryListedCodeItsText) {
  struct Case {
    uint32_t code;
    const char* message;
  };
  const Case cases[] = {
      {0, "This should never happen!\nError code is 'OK'."},
      {2, "File not found."},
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
      {1, "Generic application error."},
      {0xFFFFFFFAu, "Generic application error."},
      {0x887602C0u, "Generic application error."},
  };
  for (const Case& c : cases) {
    // The codes are cast to int32_t because ResultMessage takes a signed value, so a code such as
    // 0x80004005 arrives as a negative number; it is printed in hex when a case fails.
    EXPECT_STREQ(ResultMessage(static_cast<int32_t>(c.code)), c.message) << std::hex << c.code;
  }
}

TEST(ReportText, NamesFileAndLineThenABlankLine) {
  // The report names the file and line, then leaves a blank line before the message.
  EXPECT_EQ(ReportText(ResultMessage(E_INVALIDARG_CODE), "Engine", 104),
            "File: Engine, line #104\n\nOne or more of the arguments passed in is invalid.");
}

TEST(ErrorReport, FatalWritesOneLineAndEndsTheProgramWithCodeOne) {
  TakeQuitCode();
  testing::internal::CaptureStderr();
  // A level of 1 is fatal. The call still returns 0, writes one stderr line where the message's
  // newline has become a space, and leaves kFatalExitCode as the quit code.
  EXPECT_EQ(ErrorReport("BASS output system initialization failed.\nUnrecognized problem.", 1,
                        "main", 45),
            0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Vantaris CRITICAL ERROR: File: main, line #45: BASS output system initialization "
            "failed. Unrecognized problem.\n");
  EXPECT_EQ(TakeQuitCode(), kFatalExitCode);
}

TEST(ErrorReport, WarningLetsTheProgramGoOn) {
  TakeQuitCode();
  testing::internal::CaptureStderr();
  // A level of 0 is a warning: the line is prefixed WARNING and no quit is posted, so TakeQuitCode
  // gives -1.
  EXPECT_EQ(ErrorReport("Missing extension: GL_EXT_point_parameters", 0, "OpenGL", 117), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Vantaris WARNING: File: OpenGL, line #117: Missing extension: "
            "GL_EXT_point_parameters\n");
  EXPECT_EQ(TakeQuitCode(), -1);
}

TEST(ReportResult, ReportsTheCodesMessage) {
  TakeQuitCode();
  testing::internal::CaptureStderr();
  // Code 1 is not listed, so the fatal report carries the generic text.
  ReportResult(1, 1, "Engine", 95);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Vantaris CRITICAL ERROR: File: Engine, line #95: Generic application error.\n");
  EXPECT_EQ(TakeQuitCode(), kFatalExitCode);
}

}  // namespace
