// Score: cells of the song's patterns addressed by song row, and phrase parsing.
#include "music_score.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

namespace {

// XM numbers notes from 1 = C-0; MIDI 12 is C-0 in the module's octave naming.
uint8_t XmNote(int midi) { return static_cast<uint8_t>(midi - 11); }

// The XM volume column stores a set-volume as 0x10 plus the level, so 40 becomes 0x38 and anything
// above 64 is clamped to 64; a negative volume writes 0, which leaves the sample's own volume.
uint8_t VolumeColumn(int volume) { return volume < 0 ? 0 : static_cast<uint8_t>(0x10 + std::min(volume, 64)); }

// The letter is upper-cased and looked up from A; one sharp or one flat shifts it a semitone, and
// the rest is the octave. For example, "C#4" gives 0 + 1 + 12 × 5 = 61.
int NoteNumber(const std::string& name) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name.at(0))));
  if (letter < 'A' || letter > 'G') throw std::invalid_argument("bad note " + name);
  size_t i = 1;
  int note = kSemitone[letter - 'A'];
  if (i < name.size() && name[i] == '#') ++note, ++i;
  if (i < name.size() && name[i] == 'b') --note, ++i;
  return note + 12 * (std::stoi(name.substr(i)) + 1);
}

}  // namespace

// A rest only advances the running row, so "E5/6 -/4 C5/2" gives notes at rows 0 and 10. A token
// without '/', or with a non-numeric length or octave, throws.
std::vector<PhraseNote> ParsePhrase(const std::string& text) {
  std::vector<PhraseNote> phrase;
  std::istringstream tokens(text);
  std::string token;
  int row = 0;
  while (tokens >> token) {
    const size_t slash = token.find('/');
    if (slash == std::string::npos) throw std::invalid_argument("no length in " + token);
    const int length = std::stoi(token.substr(slash + 1));
    const std::string name = token.substr(0, slash);
    if (name != "-") phrase.push_back({row, NoteNumber(name), length});
    row += length;
  }
  return phrase;
}

// Each order gets its own 64-row pattern of default (empty) cells, laid out row by row with all
// channels of a row together.
Score::Score(int orders, int channels) : channels_(channels), patterns_(orders) {
  for (XmPattern& pattern : patterns_) {
    pattern.rows = kRowsPerPattern;
    pattern.cells.resize(static_cast<size_t>(kRowsPerPattern) * channels);
  }
}

// Song row 70 maps to pattern 1, local row 6, so cell 6 × channels + channel. Row bounds are
// checked by the callers.
XmCell& Score::Cell(int row, int channel) {
  XmPattern& pattern = patterns_.at(row / kRowsPerPattern);
  return pattern.cells.at(static_cast<size_t>(row % kRowsPerPattern) * channels_ + channel);
}

void Score::Note(int row, int channel, int note, Instrument instrument, int volume) {
  // Rows outside the song are dropped silently, so phrases and ramps may run past either end.
  if (row < 0 || row >= Rows()) return;
  XmCell& cell = Cell(row, channel);
  cell.note = XmNote(note);
  cell.instrument = static_cast<uint8_t>(instrument);
  cell.volume = VolumeColumn(volume);
}

void Score::Hit(int row, int channel, Instrument instrument, int volume) {
  Note(row, channel, 60, instrument, volume);  // C-4: the recording's own rate
}

void Score::KeyOff(int row, int channel) {
  if (row < 0 || row >= Rows()) return;
  XmCell& cell = Cell(row, channel);
  // The key-off is written only into an empty cell, so a note already placed on that row is kept.
  if (cell.note == 0) cell.note = kXmKeyOff;
}

void Score::Volume(int row, int channel, int volume) {
  if (row < 0 || row >= Rows()) return;
  Cell(row, channel).volume = VolumeColumn(volume);
}

void Score::Effect(int row, int channel, uint8_t effect, uint8_t param) {
  if (row < 0 || row >= Rows()) return;
  XmCell& cell = Cell(row, channel);
  cell.effect = effect;
  cell.param = param;
}

void Score::Phrase(int row, int channel, const std::vector<PhraseNote>& phrase, Instrument instrument,
                   int volume, int transpose) {
  for (size_t i = 0; i < phrase.size(); ++i) {
    const PhraseNote& note = phrase[i];
    Note(row + note.row, channel, note.note + transpose, instrument, volume);
    const int end = note.row + note.length;
    // Notes that follow each other directly play legato. A key-off is written only where a rest or
    // the phrase's end comes next.
    const bool followed = i + 1 < phrase.size() && phrase[i + 1].row == end;
    if (!followed) KeyOff(row + end, channel);
  }
}

XmModule Score::Module(std::vector<XmInstrument> instruments, int speed, int bpm) const {
  XmModule module;
  module.name = "Vantaris Tessary";
  module.channels = channels_;
  module.speed = speed;
  module.bpm = bpm;
  module.linearFrequencies = true;
  module.patterns = patterns_;
  // The order list plays each pattern once, in sequence.
  for (size_t i = 0; i < patterns_.size(); ++i) module.orders.push_back(static_cast<uint8_t>(i));
  module.instruments = std::move(instruments);
  return module;
}
