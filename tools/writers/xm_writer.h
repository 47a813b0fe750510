// FastTracker 2 module (.xm) writer, for composing the show's tune and for tests
// that need small modules of a known shape. It knows only the file format: a
// module is its header (name, channels, default speed and BPM, order table),
// patterns of rows x channels cells, and instruments that each hold one sample
// (8- or 16-bit signed PCM, loop, volume, finetune, panning, relative note) and an
// optional volume envelope.
//
// Cell values are the file's own: note 1 = C-0 up to 96 = B-7, kXmKeyOff releases
// the note, 0 = empty; instrument 1-based, 0 = none; the volume column 0x10-0x50
// sets volume 0-64 (0 = empty); effect and param as FastTracker 2 numbers them
// (0x0F = speed/BPM, 0x0B = position jump, 0x0D = pattern break, ...).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t kXmKeyOff = 97;

struct XmCell {
  uint8_t note = 0;
  uint8_t instrument = 0;
  uint8_t volume = 0;
  uint8_t effect = 0;
  uint8_t param = 0;
};

// `cells` holds rows x channels cells, row after row.
struct XmPattern {
  int rows = 64;
  std::vector<XmCell> cells;
};

enum class XmLoop : uint8_t { kNone = 0, kForward = 1, kPingPong = 2 };

struct XmSample {
  std::string name;
  // 16 bits per sample value, or 8: then every value must lie in -128..127.
  int bits = 8;
  std::vector<int16_t> pcm;
  XmLoop loop = XmLoop::kNone;
  uint32_t loopStart = 0;   // in sample values
  uint32_t loopLength = 0;  // in sample values
  uint8_t volume = 64;      // 0..64
  int8_t finetune = 0;      // -128..127, in 1/128 semitone
  uint8_t panning = 128;    // 0 left .. 255 right
  int8_t relativeNote = 0;  // semitones added to every note
};

struct XmEnvelopePoint {
  uint16_t tick = 0;
  uint8_t value = 0;  // 0..64
};

// Up to 12 points with rising ticks; sustain and loop name point indices, -1 = none.
struct XmEnvelope {
  std::vector<XmEnvelopePoint> points;
  int sustainPoint = -1;
  int loopStart = -1;
  int loopEnd = -1;
};

struct XmInstrument {
  std::string name;
  XmSample sample;
  bool hasVolumeEnvelope = false;
  XmEnvelope volumeEnvelope;
  uint16_t fadeout = 0;  // 0..0xFFF, applied after key-off
};

struct XmModule {
  std::string name;  // at most 20 characters are kept
  int channels = 4;  // 1..32
  int speed = 6;     // ticks per row, 1..31
  int bpm = 125;     // 32..255
  bool linearFrequencies = true;
  int restartPosition = 0;
  std::vector<uint8_t> orders;  // 1..256 pattern indices
  std::vector<XmPattern> patterns;
  std::vector<XmInstrument> instruments;  // at most 128
};

// Why `module` cannot be written, or empty when it can.
std::string ValidateXm(const XmModule& module);

// The .xm file's bytes, or empty when ValidateXm finds a fault.
std::vector<uint8_t> EncodeXm(const XmModule& module);
