// The show's tune, "filter": an original piece in A minor at 164 beats a minute
// (speed 3, BPM 164: a pattern of 64 rows lasts 2.93 s), 56 orders, played once.
//
// Its sections turn where the show's cues are:
//   orders  0-5   intro: pads and a bell melody over the opening logo
//           6-9   build-up: arpeggios, hats, bass and kick come in; a snare roll
//          10-21  the drop and the main theme (three passes)
//          22-25  breakdown: pads, sub bass and three big hits (the ripple kicks)
//          26-33  the second theme
//          34-35  bridge
//          36-47  climax: the main theme with harmony and doubling
//          48-49  finale
//          50-55  a calm outro that fades out under the title
// and every order at which the screen flashes starts with an accent (a crash,
// and an impact on the big ones).
#include <array>
#include <vector>

#include "music.h"
#include "music_score.h"

namespace {

enum Channel : int {
  kKick, kSnare, kHats, kCrash, kBass, kPad1, kPad2, kPad3, kLead, kEcho,
  kArp, kBell, kImpact, kSub, kHarmony, kRiser, kChannelCount,
};

constexpr int kOrders = 56;
constexpr int kBars = kOrders * 2;

int Row(int order, int row = 0) { return order * kRowsPerPattern + row; }

enum class Part { kIntro, kBuild, kMain, kBreakdown, kThemeB, kBridge, kClimax, kFinale, kOutro };

Part PartOf(int order) {
  if (order < 6) return Part::kIntro;
  if (order < 10) return Part::kBuild;
  if (order < 22) return Part::kMain;
  if (order < 26) return Part::kBreakdown;
  if (order < 34) return Part::kThemeB;
  if (order < 36) return Part::kBridge;
  if (order < 48) return Part::kClimax;
  if (order < 50) return Part::kFinale;
  return Part::kOutro;
}

// The screen flashes at row 0 of these orders.
constexpr std::array<int, 15> kFlashOrders = {10, 14, 16, 19, 22, 26, 34, 36, 38, 39, 42, 43, 46, 47, 48};
// The biggest turns of the song also get an impact.
constexpr std::array<int, 5> kBigAccents = {10, 22, 26, 36, 48};
// The ripple grid kicks its wave at these rows (order 24 row 22, order 25 rows 22 and 46).
constexpr std::array<int, 3> kRippleKicks = {24 * 64 + 22, 25 * 64 + 22, 25 * 64 + 46};

struct Chord {
  int bass;                   // MIDI note of the root, low
  std::array<int, 3> voicing; // the pad's three notes
  bool operator==(const Chord&) const = default;
};

constexpr Chord kAm{33, {57, 60, 64}}, kF{29, {57, 60, 65}}, kC{36, {55, 60, 64}}, kG{31, {55, 59, 62}},
    kDm{38, {57, 62, 65}}, kFmaj7{29, {57, 60, 64}}, kEm7{40, {55, 59, 62}}, kDm7{38, {57, 60, 65}},
    kEsus{40, {57, 59, 64}}, kE{40, {56, 59, 64}};

// One chord a bar, two bars an order.
std::vector<Chord> BarChords() {
  std::vector<Chord> bars;
  auto add = [&](std::initializer_list<Chord> chords, int times = 1) {
    for (int i = 0; i < times; ++i) bars.insert(bars.end(), chords);
  };
  add({kAm, kAm, kF, kF, kC, kC, kG, kG, kAm, kAm, kF, kG});  // intro, orders 0-5
  add({kAm, kF, kC, kG, kAm, kF, kG, kG});                     // build-up, 6-9
  add({kAm, kF, kC, kG}, 6);                                   // main theme, 10-21
  add({kFmaj7, kFmaj7, kEm7, kEm7, kDm7, kDm7, kEsus, kE});    // breakdown, 22-25
  add({kDm, kF, kC, kG}, 4);                                   // second theme, 26-33
  add({kAm, kF, kEsus, kE});                                   // bridge, 34-35
  add({kAm, kF, kC, kG}, 6);                                   // climax, 36-47
  add({kAm, kF, kG, kAm});                                     // finale, 48-49
  add({kAm, kAm, kF, kF, kC, kC, kG, kG, kAm, kAm, kAm, kAm});  // outro, 50-55
  return bars;
}

// The melodies. Each bar is 32 rows (a row is a sixteenth of a beat's half: 8 rows a beat).
const char* const kThemeA =
    "E5/6 D5/2 C5/4 B4/4 A4/8 C5/4 E5/4 "  "F5/8 E5/4 C5/4 A4/12 -/4 "
    "G5/6 E5/2 C5/4 E5/4 G5/8 A5/4 G5/4 "  "D5/12 B4/4 D5/4 G5/8 -/4 "
    "E5/6 D5/2 C5/4 B4/4 A4/8 B4/4 C5/4 "  "A5/8 G5/4 F5/4 E5/8 C5/8 "
    "E5/4 G5/4 C6/8 B5/4 G5/4 E5/8 "       "D5/8 E5/4 B4/4 A4/12 -/4";
const char* const kThemeB =
    "A4/4 D5/4 F5/8 E5/4 D5/4 C5/8 "  "C5/4 F5/4 A5/12 G5/4 F5/8 "
    "E5/8 G5/4 E5/4 C5/8 D5/4 E5/4 "  "D5/16 B4/8 G4/8 "
    "A4/4 D5/4 F5/8 A5/4 G5/4 F5/8 "  "A5/8 C6/8 A5/4 G5/4 F5/8 "
    "G5/8 E5/8 C5/4 E5/4 G5/8 "       "B5/8 A5/4 G5/4 D5/12 -/4";
const char* const kIntroBell =
    "-/64 E5/24 D5/8 C5/32 G5/16 E5/16 D5/32 E5/24 D5/8 C5/16 A4/16 F5/16 E5/16 C5/32 D5/16 B4/16 G4/32";
const char* const kBreakdownBell =
    "C6/16 A5/16 G5/32 B5/16 G5/16 E5/32 A5/16 F5/16 D5/32 G#5/16 B5/16 E5/32";
const char* const kFinaleLead = "A5/16 G5/8 E5/8 F5/16 E5/8 C5/8 D5/16 B4/16 A4/32";
const char* const kOutroBell =
    "E5/16 D5/8 C5/8 A4/32 C5/16 A4/8 F4/8 F4/32 G4/16 C5/16 E5/32 D5/16 B4/16 G4/32 A4/32 E5/16 C5/16 A4/64";

// The note `steps` scale degrees away in A minor (a third below is -2). A note
// outside the scale (G sharp) counts as the scale note below it.
int Diatonic(int note, int steps) {
  static constexpr int kScale[] = {0, 2, 4, 5, 7, 9, 11};  // C D E F G A B
  int degree = 0;
  for (int i = 0; i < 7; ++i)
    if (kScale[i] <= note % 12) degree = i;
  const int target = (note / 12) * 7 + degree + steps;
  return (target / 7) * 12 + kScale[target % 7];
}

std::vector<PhraseNote> Harmony(const std::vector<PhraseNote>& phrase) {
  std::vector<PhraseNote> third = phrase;
  for (PhraseNote& note : third) note.note = Diatonic(note.note, -2);
  return third;
}

// Writes a volume ramp from `from` to `to` over [start, end) every 4 rows.
void Ramp(Score& score, int channel, int start, int end, int from, int to) {
  for (int row = start; row < end; row += 4)
    score.Volume(row, channel, from + (to - from) * (row - start) / (end - start));
}

void Pads(Score& score, const std::vector<Chord>& bars) {
  for (int bar = 0; bar < kBars; ++bar) {
    const int order = bar / 2;
    if (bar > 0 && bars[bar] == bars[bar - 1] && PartOf(order) == PartOf((bar - 1) / 2)) continue;
    static constexpr int kVolume[] = {40, 40, 30, 46, 32, 40, 32, 44, 40};  // by Part
    const int volume = kVolume[static_cast<int>(PartOf(order))];
    for (int voice = 0; voice < 3; ++voice)
      score.Note(bar * kRowsPerBar, kPad1 + voice, bars[bar].voicing[voice], Instrument::kPad, volume);
  }
  for (int voice = 0; voice < 3; ++voice) {
    Ramp(score, kPad1 + voice, 4, Row(1), 8, 40);         // fade in over the first order
    Ramp(score, kPad1 + voice, Row(53), Row(56), 40, 0);  // and out over the last three
  }
}

void Bass(Score& score, const std::vector<Chord>& bars) {
  for (int bar = 0; bar < kBars; ++bar) {
    const int order = bar / 2, start = bar * kRowsPerBar, root = bars[bar].bass + 12;
    const Part part = PartOf(order);
    for (int beat = 0; beat < 4; ++beat) {
      const int row = start + beat * kRowsPerBeat;
      if (order == 9 && bar % 2 == 1 && beat == 3) continue;  // a breath before the drop
      switch (part) {
        case Part::kBuild:
          if (order >= 7) score.Note(row + 4, kBass, root, Instrument::kBass, 30 + 4 * (order - 7));
          break;
        case Part::kThemeB:
          score.Note(row + 4, kBass, root, Instrument::kBass, 44);
          if (beat == 1) score.Note(row + 6, kBass, root + 7, Instrument::kBass, 36);
          break;
        case Part::kMain:
        case Part::kBridge:
        case Part::kClimax:
        case Part::kFinale:
          if (order == 49 && bar % 2 == 1) break;
          score.Note(row + 2, kBass, root, Instrument::kBass, 40);
          score.Note(row + 4, kBass, root, Instrument::kBass, 48);
          score.Note(row + 6, kBass, root + 12, Instrument::kBass, 40);
          break;
        default: break;
      }
    }
  }
  score.Note(Row(49, 32), kBass, kAm.bass + 12, Instrument::kBass, 56);  // the final low A
  score.KeyOff(Row(50), kBass);
}

void Sub(Score& score, const std::vector<Chord>& bars) {
  for (int bar = 44; bar < 52; ++bar) score.Note(bar * kRowsPerBar, kSub, bars[bar].bass, Instrument::kSub, 40);
  score.KeyOff(Row(26), kSub);
}

// A roll on the snare that doubles its speed every quarter of its length and swells.
void SnareRoll(Score& score, int start, int end, int from, int to) {
  const int length = end - start;
  for (int row = start; row < end;) {
    score.Hit(row, kSnare, Instrument::kSnare, from + (to - from) * (row - start) / length);
    const int quarter = (row - start) * 4 / length;
    row += 8 >> quarter;
  }
}

bool FourOnTheFloor(int order) {
  const Part part = PartOf(order);
  return order >= 7 && (part == Part::kBuild || part == Part::kMain || part == Part::kThemeB ||
                        part == Part::kClimax || order == 35 || order == 48);
}

void Drums(Score& score) {
  for (int order = 0; order < kOrders; ++order) {
    const Part part = PartOf(order);
    for (int beat = 0; beat < 8; ++beat) {
      const int row = Row(order, beat * kRowsPerBeat);
      if (FourOnTheFloor(order) && !(order == 9 && beat == 7))
        score.Hit(row, kKick, Instrument::kKick, order < 9 ? 40 + 8 * (order - 7) : 64);
      if (order == 34 && beat % 4 == 0) score.Hit(row, kKick, Instrument::kKick, 60);  // half time
      const bool backbeat = beat % 2 == 1;
      if (backbeat && (order == 8 || (FourOnTheFloor(order) && order >= 10) || order == 34))
        score.Hit(row, kSnare, part == Part::kThemeB ? Instrument::kSnare : Instrument::kClap, 48);
      // Hats: eighths in the intro's last orders and the outro's first, sixteenths
      // with an accent on the off-beat while the drums play; open on the off-beat in the climax.
      const bool busy = part == Part::kBuild || part == Part::kMain || part == Part::kThemeB ||
                        part == Part::kBridge || part == Part::kClimax || order == 48;
      if (busy) {
        for (int step = 0; step < 8; step += 2)
          score.Hit(row + step, kHats, Instrument::kClosedHat, step == 4 ? 40 : 26);
        if (part == Part::kClimax) score.Hit(row + 4, kHats, Instrument::kOpenHat, 30);
      } else if ((order >= 4 && order < 6) || (order >= 50 && order < 52)) {
        score.Hit(row + 4, kHats, Instrument::kClosedHat, 22);
      }
    }
  }
  score.Hit(Row(49), kKick, Instrument::kKick, 64);
  score.Hit(Row(49, 32), kKick, Instrument::kKick, 64);
  SnareRoll(score, Row(9), Row(9, 56), 20, 56);
  SnareRoll(score, Row(21, 32), Row(22), 24, 52);
  SnareRoll(score, Row(25, 48), Row(26), 24, 48);
  SnareRoll(score, Row(33, 32), Row(34), 24, 52);
  SnareRoll(score, Row(35), Row(36), 16, 58);
  SnareRoll(score, Row(47, 32), Row(48), 28, 60);
}

void Accents(Score& score, const std::vector<Chord>& bars) {
  for (int order : kFlashOrders) {
    score.Hit(Row(order), kCrash, Instrument::kCrash, 60);
    score.Hit(Row(order), kKick, Instrument::kKick, 64);
  }
  for (int order : kBigAccents) score.Hit(Row(order), kImpact, Instrument::kImpact, 64);
  score.Hit(Row(34), kImpact, Instrument::kImpact, 36);
  for (int row : kRippleKicks) {
    score.Hit(row, kImpact, Instrument::kImpact, 64);
    score.Hit(row, kKick, Instrument::kKick, 64);
    score.Hit(row, kCrash, Instrument::kCrash, 48);
    score.Note(row, kSub, bars[row / kRowsPerBar].bass, Instrument::kSub, 64);
  }
  score.Hit(Row(49, 32), kCrash, Instrument::kCrash, 64);
  score.Hit(Row(49, 32), kImpact, Instrument::kImpact, 56);
  // Risers lead into the drop, the second theme, the climax and the finale.
  for (int order : {9, 21, 25, 35, 47}) score.Hit(Row(order), kRiser, Instrument::kRiser, 40);
}

void Arpeggios(Score& score, const std::vector<Chord>& bars) {
  static constexpr int kShape[] = {0, 1, 2, 3, 2, 1, 0, 1};  // up and down the chord, the fourth note an octave up
  for (int bar = 4; bar < 106; ++bar) {
    const int order = bar / 2;
    const Part part = PartOf(order);
    if (part == Part::kFinale && order == 49) continue;
    const bool sparse = part == Part::kIntro || part == Part::kBreakdown || part == Part::kOutro;
    int volume = sparse ? 22 : 28;
    if (part == Part::kIntro) volume = 12 + 3 * (bar - 4);
    if (part == Part::kOutro) volume = 24 - 2 * (bar - 100);
    const Chord& chord = bars[bar];
    for (int step = 0; step < kRowsPerBar / 2; step += sparse ? 2 : 1) {
      const int shape = kShape[step % 8];
      const int note = shape == 3 ? chord.voicing[0] + 24 : chord.voicing[shape] + 12;
      score.Note(bar * kRowsPerBar + step * 2, kArp, note, Instrument::kPluck, volume);
    }
  }
}

void Melodies(Score& score) {
  const std::vector<PhraseNote> themeA = ParsePhrase(kThemeA), themeB = ParsePhrase(kThemeB);
  const std::vector<PhraseNote> harmonyA = Harmony(themeA), harmonyB = Harmony(themeB);
  auto lead = [&](int order, const std::vector<PhraseNote>& phrase, int volume) {
    score.Phrase(Row(order), kLead, phrase, Instrument::kLead, volume);
    score.Phrase(Row(order) + 6, kEcho, phrase, Instrument::kLead, volume / 3);  // a dotted-eighth echo
  };
  // Main theme: plain, then doubled by the bell an octave up, then with a third below.
  lead(10, themeA, 44);
  lead(14, themeA, 44);
  score.Phrase(Row(14), kBell, themeA, Instrument::kBell, 20, 12);
  lead(18, themeA, 46);
  score.Phrase(Row(18), kHarmony, harmonyA, Instrument::kLead, 26);
  // Second theme, twice, the second time harmonised.
  lead(26, themeB, 44);
  lead(30, themeB, 46);
  score.Phrase(Row(30), kHarmony, harmonyB, Instrument::kLead, 26);
  // Climax: everything together.
  for (int order : {36, 40, 44}) {
    lead(order, themeA, 50);
    score.Phrase(Row(order), kHarmony, harmonyA, Instrument::kLead, 30);
    if (order > 36) score.Phrase(Row(order), kBell, themeA, Instrument::kBell, 22, 12);
  }
  lead(48, ParsePhrase(kFinaleLead), 52);
  score.Phrase(Row(0), kBell, ParsePhrase(kIntroBell), Instrument::kBell, 30);
  score.Phrase(Row(22), kBell, ParsePhrase(kBreakdownBell), Instrument::kBell, 32);
  score.Phrase(Row(50), kBell, ParsePhrase(kOutroBell), Instrument::kBell, 28);
}

}  // namespace

XmModule ComposeTune() {
  Score score(kOrders, kChannelCount);
  const std::vector<Chord> bars = BarChords();
  Pads(score, bars);
  Bass(score, bars);
  Sub(score, bars);
  Drums(score);
  Arpeggios(score, bars);
  Melodies(score);
  Accents(score, bars);
  return score.Module(SynthesiseInstruments(), 3, 164);
}
