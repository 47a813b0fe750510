// The words of the show: our (fictional) group, its members, the greetings and
// the lines of text that scroll by. Everything here is our own invention.
#pragma once

#include <array>
#include <string_view>

namespace content {

constexpr std::string_view kGroup = "Lantern Array";
constexpr std::string_view kTitle = "VANTARIS";
constexpr std::string_view kSubtitle = "tessary";

// One credit: the job, the member's handle, and a line about it.
struct Credit {
  std::string_view role;
  std::string_view handle;
  std::string_view remark;
};

// The opening credits picture: three pairs of a small and a large line.
constexpr std::array<std::string_view, 6> kOpeningBands = {
    "Lantern Array", "presents",  //
    "code & effects", "Kestrel",   //
    "music & sound", "Tidewell",
};

// Credits pictures 1 to 4, in the order of their files (credit1.jpg ... credit4.jpg).
constexpr std::array<Credit, 4> kCredits = {{
    {"support", "Umbra", "tools, tests and tea"},
    {"design", "Farrow", "timing and transitions"},
    {"3d scenes", "Osk", "every vertex by hand"},
    {"graphics", "Mirelle", "pixels, palettes, patience"},
}};

constexpr std::array<std::string_view, 12> kGreetings = {
    "Cobalt Orchard", "Paper Comet",  "Brass Tundra",  "Ninth Octave",
    "Fernlight",      "Quiet Static", "Glasswing",     "Lowfield Radio",
    "Sine Meridian",  "Hollow Crown", "Velvet Relay",  "Pixel Harbour",
};

// The fourteen lines that scroll up the screen, five per picture (four on the third).
constexpr std::array<std::string_view, 14> kScrollLines = {
    "somewhere past the static",   "a lantern keeps its watch",
    "over circuits gone to sleep", "and numbers made of light",
    "we soldered every evening",   "to a clock that would not wait",
    "and tuned a humming tracker", "till the patterns learned to dance",
    "so here is what we built",    "one frame after another",
    "sixty times a second",        "for anyone still watching",
    "thank you for the light",     "see you at the next party",
};

}  // namespace content
