/*
 * Turns the command line into the program's own settings and prints the help and version texts.
 * Each Read…Option function looks its option up with FindOption, parses the word after it with
 * GetArgument, and returns the value beside an error text. That text stays empty when the option
 * is absent or well formed, and the caller checks every error before it uses any value. ReadNumber
 * sits under both the number options and ParseMode, so all of them refuse signs and leading spaces
 * alike.
 */
#include "app/command_line.h"

#include <cstdlib>

#include "app/review.h"
#include "base/options.h"
#include "io/data_places.h"
#include "platform/program_folder.h"

namespace {

// Reads an unsigned decimal number of at most `limit` at *text, moving past it.
bool ReadNumber(const char** text, long limit, int* value) {
  char* end = nullptr;
  // The first character must be a digit, so strtol never sees a leading space, '+' or '-', which
  // it would otherwise accept. " 5" and "-5" both fail here.
  if (**text < '0' || **text > '9') return false;
  const long number = std::strtol(*text, &end, 10);
  // A number over the limit fails without moving *text. strtol gives LONG_MAX for a run of digits
  // too long for long, which is also over any limit passed here. Every limit in this file is at
  // most 65535, so the cast to int below cannot overflow.
  if (number > limit) return false;
  *value = static_cast<int>(number);
  *text = end;
  return true;
}

// The whole-number value of option `name` into *value, when given. An error
// naming `wanted` for a missing value or one that `accept` refuses.
void ReadChoice(const char* name, const char* wanted, bool (*accept)(int), int* value,
                std::string* error) {
  // The lookup with 1 finds the option only together with a following value. When it gives 0 but
  // the lookup with 0 does not, the option stands bare, and that is an error. When both give 0 the
  // option is absent, and *value and *error are left as they were.
  const int index = FindOption(name, 1);
  if (index == 0) {
    if (FindOption(name, 0) != 0) *error = std::string("-") + name + " needs a value: " + wanted;
    return;
  }
  const char* text = GetArgument(index + 1);
  const char* rest = text;
  int number = 0;
  // The whole word must be the number: "4x" reads 4 but leaves "x", so it is refused. The limit of
  // 1000 only bounds the reading, and accept narrows it further: "-aa 3" passes ReadNumber but
  // fails the 2, 4 or 8 test.
  if (!ReadNumber(&rest, 1000, &number) || *rest != '\0' || !accept(number)) {
    *error = std::string("-") + name + " wants " + wanted + ", not \"" + text + "\"";
    return;
  }
  *value = number;
}

}  // namespace

void PrintUsage(std::FILE* out) {
  std::fputs(
      "Usage: vantaris [options]\n"
      "Plays the show Vantaris Tessary. Options take one '-' or '/' and any case.\n"
      "  -nofs            keep a window with its caption instead of fullscreen\n"
      "  -gamma VALUE     gamma applied to every picture (default 1.0)\n"
      "  -rootpath DIRS   ';'-separated data folders searched before res\n"
      "  -mode WxH[@HZ]   screen mode, such as 800x600 or 1024x768@75; skips the\n"
      "                   setup dialog\n"
      "  -nosound         play without an audio device (the music still drives the show)\n"
      "  -from ORDER      start the show at music order ORDER\n"
      "  -capture OUT     render the show offline, with no window or sound device, into\n"
      "                   OUT: a .mp4 or .mkv (H.264 + AAC) or .webm (VP9 + Opus) file\n"
      "                   made with ffmpeg, or a folder of numbered PNG pictures and a\n"
      "                   WAV; -mode gives the size (default 640x480)\n"
      "  -fps N[/M]       pictures a second of a capture (default 60)\n"
      "  -aa N            anti-aliased edges with N samples a pixel (2, 4 or 8; fewer\n"
      "                   when the driver offers fewer), live and in captures\n"
      "  -aniso N         anisotropic filtering of degree N (2 to 16) for the mipmapped\n"
      "                   textures, where the driver has it\n"
      "  -renderer NAME   who draws the pictures: gl, the system's OpenGL driver (the\n"
      "                   default), or gles, our own OpenGL 1.1 over OpenGL ES 3, for\n"
      "                   systems without a compatibility-profile driver; live and in\n"
      "                   captures\n"
      "  -help            print this text and exit\n"
      "  -version         print the version and exit\n"
      "Keys while the show plays:\n",
      out);
  // Takes the key lines from the same list the overlay shows, so -help and the overlay cannot
  // disagree.
  for (const std::string& line : ReviewKeyLines()) std::fprintf(out, "  %s\n", line.c_str());
  // The search list is worked out at run time from the program's own folder, so the text shows the
  // real places for this install.
  std::fprintf(out,
               "The data set (filter.pfarc, the pictures, the scenes) is looked for in the\n"
               "-rootpath folders, then in res/ or res.vnt in the working folder, then in the\n"
               "program's own data folders: %s.\n",
               DescribeSearchList(ProgramDataFolders(platform::ProgramFolder())).c_str());
}

void PrintVersion(std::FILE* out) { std::fprintf(out, "vantaris %s\n", VANTARIS_VERSION); }

bool AskedFor(const char* name) {
  // The one-dash and slash forms are found by FindOption. The two-dash form is not, so the
  // arguments are scanned for an exact, case-sensitive "--name".
  if (FindOption(name, 0) != 0) return true;
  const std::string longForm = std::string("--") + name;
  // Looks at arguments 1 to 255 and stops at the first null, which ends the argument list.
  for (int i = 1; i < 256 && GetArgument(i) != nullptr; ++i) {
    if (longForm == GetArgument(i)) return true;
  }
  return false;
}

bool ParseMode(const char* text, ChosenMode* mode) {
  ChosenMode parsed;
  // Without an "@HZ" part the refresh stays 0, which the setup dialog's table also uses for the
  // driver's default.
  parsed.refresh = 0;
  // Only a lower-case 'x' separates the sizes. For example, "1024x768@75" reads 1024, steps past
  // 'x', reads 768, then '@' and 75, giving {1024, 768, 75}.
  if (!ReadNumber(&text, 65535, &parsed.width) || *text++ != 'x' ||
      !ReadNumber(&text, 65535, &parsed.height)) {
    return false;
  }
  if (*text == '@') {
    ++text;
    if (!ReadNumber(&text, 1000, &parsed.refresh)) return false;
  }
  // Trailing text and zero sizes fail, and "800x600@" already failed in ReadNumber because it
  // needs a digit. *mode is written only after every check passes.
  if (*text != '\0' || parsed.width == 0 || parsed.height == 0) return false;
  *mode = parsed;
  return true;
}

ModeOption ReadModeOption() {
  ModeOption option;
  const int index = FindOption("mode", 1);
  if (index == 0) {
    if (FindOption("mode", 0) != 0) option.error = "-mode needs a value such as 800x600";
    return option;
  }
  // given is set even when the value does not parse. The error text then stops a caller that
  // checks it first from using the mode.
  option.given = true;
  if (!ParseMode(GetArgument(index + 1), &option.mode)) {
    option.error = std::string("-mode wants WIDTHxHEIGHT or WIDTHxHEIGHT@HZ, such as 800x600@60, not \"") +
                   GetArgument(index + 1) + "\"";
  }
  return option;
}

QualityOption ReadQualityOption() {
  QualityOption option;
  // option.quality is written only for a value that passes, so an absent option keeps the
  // PictureQuality default.
  ReadChoice("aa", "2, 4 or 8 samples a pixel", [](int n) { return n == 2 || n == 4 || n == 8; },
             &option.quality.antialiasSamples, &option.error);
  // Both calls share option.error, so when both options are wrong only the -aniso message remains.
  ReadChoice("aniso", "a degree from 2 to 16", [](int n) { return n >= 2 && n <= 16; },
             &option.quality.anisotropy, &option.error);
  return option;
}

RendererOption ReadRendererOption() {
  RendererOption option;
  const int index = FindOption("renderer", 1);
  if (index == 0) {
    if (FindOption("renderer", 0) != 0) option.error = "-renderer needs a name: gl or gles";
    return option;
  }
  // The name is compared case-sensitively: "GL" is refused.
  const std::string name = GetArgument(index + 1);
  if (name == "gles") {
    option.renderer = platform::GLRenderer::kLayer;
  } else if (name != "gl") {
    option.error = "-renderer wants gl or gles, not \"" + name + "\"";
  }
  return option;
}
