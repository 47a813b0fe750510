// Our own command-line additions beyond the show's options (nofs, gamma,
// rootpath): `-help` prints the usage, `-version` the version, `-mode WxH[@HZ]`
// preselects the screen mode and skips the setup dialog, `-renderer` chooses who
// draws.
#pragma once

#include <cstdio>
#include <string>

#include "app/shell.h"
#include "display/gl_display.h"
#include "platform/gl_context.h"

// The exit code for an option given wrongly.
constexpr int kBadOptionExitCode = 2;

// The usage text, as `-help` prints it, with the places the data set is looked for.
void PrintUsage(std::FILE* out);

// "vantaris VERSION", as `-version` prints it.
void PrintVersion(std::FILE* out);

// True when the option `name` stands alone on the command line, with one '-' or
// '/' as every option, or with two dashes as "--help" and "--version" go elsewhere.
bool AskedFor(const char* name);

// Reads "WxH" or "WxH@HZ" (both sizes 1 to 65535, HZ 0 to 1000). False for any
// other text; *mode is then left as it was.
bool ParseMode(const char* text, ChosenMode* mode);

struct ModeOption {
  bool given = false;
  ChosenMode mode;
  std::string error;  // not empty: the option was given wrongly, and why
};

// The `-mode` option of the command line.
ModeOption ReadModeOption();

struct QualityOption {
  PictureQuality quality;
  std::string error;  // not empty: an option was given wrongly, and why
};

// `-aa N` (2, 4 or 8 samples a pixel) and `-aniso N` (a degree of 2 to 16).
QualityOption ReadQualityOption();

struct RendererOption {
  platform::GLRenderer renderer = platform::GLRenderer::kDriver;
  std::string error;  // not empty: the option was given wrongly, and why
};

// `-renderer gl` (the system driver, the default) or `-renderer gles` (our own
// GL 1.1 layer over OpenGL ES 3).
RendererOption ReadRendererOption();
