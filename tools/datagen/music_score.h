// Score: a place to write the tune into, row by row across the whole song. Rows
// are counted from the start of the song (order × 64 + row), so phrases may run
// across patterns; each order has its own pattern. Notes are MIDI numbers
// (60 = C-4 here, 69 = A-4 = 440 Hz).
#pragma once

#include <string>
#include <vector>

#include "music_synth.h"
#include "writers/xm_writer.h"

constexpr int kRowsPerPattern = 64;
constexpr int kRowsPerBeat = 8;
constexpr int kRowsPerBar = 32;

// A note of a phrase: its start row (relative to the phrase), MIDI note, length in rows.
struct PhraseNote {
  int row;
  int note;
  int length;
};

// "E5/6 D5/2 -/4 C#4/8": note name with octave (or '-' for a rest), '/', length in rows.
std::vector<PhraseNote> ParsePhrase(const std::string& text);

class Score {
 public:
  Score(int orders, int channels);

  // Writes a note (volume 0..64, or -1 for the sample's own volume) at song row `row`.
  void Note(int row, int channel, int note, Instrument instrument, int volume = -1);
  // Drums and effects play their recording as it is.
  void Hit(int row, int channel, Instrument instrument, int volume = -1);
  void KeyOff(int row, int channel);
  void Volume(int row, int channel, int volume);
  void Effect(int row, int channel, uint8_t effect, uint8_t param);

  // Plays `phrase` from `row` on `channel`: each note, then a key-off where a rest
  // or the phrase's end follows, transposed by `transpose` semitones.
  void Phrase(int row, int channel, const std::vector<PhraseNote>& phrase, Instrument instrument, int volume,
              int transpose = 0);

  int Rows() const { return static_cast<int>(patterns_.size()) * kRowsPerPattern; }
  XmModule Module(std::vector<XmInstrument> instruments, int speed, int bpm) const;

 private:
  XmCell& Cell(int row, int channel);

  int channels_;
  std::vector<XmPattern> patterns_;
};
