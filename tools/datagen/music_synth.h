// The tune's instruments, synthesised: drums from shaped noise and swept sines,
// tonal instruments by additive synthesis (band-limited, so nothing aliases).
// A looped instrument holds a whole number of periods of every partial in its
// loop, so the loop is seamless.
#pragma once

#include <string>
#include <vector>

#include "writers/xm_writer.h"

// Every instrument is rendered at this rate; the module plays it back at the
// rate its notes ask for.
constexpr int kSynthRate = 22050;

enum class Instrument : int {
  kKick = 1,
  kSnare,
  kClap,
  kClosedHat,
  kOpenHat,
  kCrash,
  kBass,
  kPad,
  kLead,
  kPluck,
  kBell,
  kRiser,
  kImpact,
  kSub,
};

// The module's instruments, in the order of the Instrument numbers.
std::vector<XmInstrument> SynthesiseInstruments();

// Relative note and finetune (1/128 semitone) that make a sample recorded at
// `rate` holding a tone of `frequency` Hz sound at concert pitch (A-4 = 440 Hz);
// a frequency of 0 means "play the recording as it is at C-4" (drums).
struct Tuning {
  int relativeNote = 0;
  int finetune = 0;
};
Tuning TuningFor(double rate, double frequency);
