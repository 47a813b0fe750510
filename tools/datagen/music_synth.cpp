// Instrument synthesis: each function renders one sound as floats at kSynthRate;
// MakeInstrument turns it into a 16-bit XM instrument with its tuning, loop and
// volume envelope.
#include "music_synth.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Sound {
  std::vector<float> pcm;
  double frequency = 0;     // Hz of the tone as recorded; 0 for drums
  size_t loopStart = 0;     // with loopLength 0: no loop
  size_t loopLength = 0;
};

size_t Samples(double seconds) { return static_cast<size_t>(seconds * kSynthRate); }
double Time(size_t i) { return static_cast<double>(i) / kSynthRate; }

// A one-pole low-pass filter; `amount` 0..1 is how far it follows its input per sample.
struct LowPass {
  double state = 0;
  double operator()(double x, double amount) { return state += amount * (x - state); }
};

// Band-limited sawtooth partials at `frequency`, each harmonic h weighted by
// `gain`(h); only harmonics below the Nyquist limit are summed.
template <typename Gain>
double Saw(double frequency, double t, Gain gain) {
  double sum = 0;
  for (int h = 1; h * frequency < kSynthRate / 2.0; ++h) sum += gain(h) * std::sin(kTwoPi * h * frequency * t) / h;
  return sum;
}

// Inharmonic square partials: the metallic core of hats and cymbals.
double Metal(double t) {
  static constexpr double kPartials[] = {800, 1142, 1483, 1857, 2247, 2653, 3391, 4120};
  double sum = 0;
  for (double f : kPartials) sum += std::sin(kTwoPi * f * t) > 0 ? 1.0 : -1.0;
  return sum / 8.0;
}

Sound Kick() {
  Sound s;
  Rng rng(1001);
  double phase = 0;
  for (size_t i = 0; i < Samples(0.42); ++i) {
    const double t = Time(i);
    phase += kTwoPi * (42.0 + 120.0 * std::exp(-t * 28.0)) / kSynthRate;
    const double click = (rng.Uniform() * 2 - 1) * std::exp(-t * 400.0) * 0.3;
    s.pcm.push_back(static_cast<float>(std::tanh(1.6 * std::sin(phase) * std::exp(-t * 5.5)) + click));
  }
  return s;
}

Sound Snare() {
  Sound s;
  Rng rng(1002);
  LowPass low;
  for (size_t i = 0; i < Samples(0.28); ++i) {
    const double t = Time(i);
    const double noise = rng.Uniform() * 2 - 1;
    const double bright = noise - low(noise, 0.3);
    const double body = std::sin(kTwoPi * 190.0 * t) * std::exp(-t * 25.0) * 0.6;
    s.pcm.push_back(static_cast<float>(body + bright * std::exp(-t * 13.0) * 0.8));
  }
  return s;
}

Sound Clap() {
  Sound s;
  Rng rng(1003);
  LowPass low, band;
  for (size_t i = 0; i < Samples(0.32); ++i) {
    const double t = Time(i);
    double envelope = 0;
    for (int k = 0; k < 3; ++k)
      if (t >= k * 0.011) envelope = std::max(envelope, std::exp(-(t - k * 0.011) * 300.0));
    if (t >= 0.022) envelope = std::max(envelope, 0.7 * std::exp(-(t - 0.022) * 16.0));
    const double noise = low(rng.Uniform() * 2 - 1, 0.5);
    s.pcm.push_back(static_cast<float>((noise - band(noise, 0.08)) * envelope));
  }
  return s;
}

Sound Hat(double seconds, double decay, uint64_t seed) {
  Sound s;
  Rng rng(seed);
  LowPass low;
  for (size_t i = 0; i < Samples(seconds); ++i) {
    const double t = Time(i);
    const double raw = Metal(t) * 0.6 + (rng.Uniform() * 2 - 1) * 0.7;
    s.pcm.push_back(static_cast<float>((raw - low(raw, 0.45)) * std::exp(-t * decay)));
  }
  return s;
}

Sound Crash() {
  Sound s;
  Rng rng(1006);
  LowPass low;
  for (size_t i = 0; i < Samples(1.8); ++i) {
    const double t = Time(i);
    const double raw = Metal(t * 1.37) * 0.4 + (rng.Uniform() * 2 - 1);
    const double attack = std::min(1.0, t / 0.004);
    s.pcm.push_back(static_cast<float>((raw - low(raw, 0.3)) * attack * std::exp(-t * 1.9)));
  }
  return s;
}

// A looped tone: `render`(t) for `seconds`, then the loop of `loopPeriods`
// periods of `period` samples, placed at the end and starting on a period boundary.
template <typename Render>
Sound LoopedTone(double frequency, size_t period, double seconds, size_t loopPeriods, Render render) {
  Sound s;
  s.frequency = frequency;
  const size_t attack = (Samples(seconds) / period + 1) * period;
  s.loopStart = attack;
  s.loopLength = loopPeriods * period;
  for (size_t i = 0; i < attack + s.loopLength; ++i) s.pcm.push_back(static_cast<float>(render(Time(i))));
  return s;
}

// Bass: a sawtooth whose brightness falls to a steady, dark tone, over a sub octave.
// 200 samples a period (110.25 Hz); the sub octave has 400, so loops hold even counts.
Sound Bass() {
  const double f = kSynthRate / 200.0;
  return LoopedTone(f, 400, 0.3, 10, [f](double t) {
    const double cutoff = 3.0 + 40.0 * std::max(0.0, std::exp(-t * 10.0) - std::exp(-3.0));
    const double saw = Saw(f, t, [cutoff](int h) { return 1.0 / (1.0 + std::pow(h / cutoff, 4.0)); });
    return saw * 0.8 + std::sin(kTwoPi * f * 0.5 * t) * 0.5;
  });
}

// A one-second loop of detuned saws at whole-hertz frequencies, so every voice
// completes whole periods in the loop; the beating between them is the chorus.
Sound Chorus(const std::vector<double>& voices, double base, double brightness) {
  Sound s;
  s.frequency = base;
  s.loopLength = Samples(1.0);
  for (size_t i = 0; i < s.loopLength; ++i) {
    const double t = Time(i);
    double sum = 0;
    for (size_t v = 0; v < voices.size(); ++v)
      sum += Saw(voices[v], t + v * 0.0113, [brightness](int h) { return 1.0 / (1.0 + std::pow(h / brightness, 3.0)); });
    s.pcm.push_back(static_cast<float>(sum));
  }
  return s;
}

Sound Pad() { return Chorus({219, 220, 221, 440, 110}, 220, 8); }
Sound Lead() { return Chorus({437, 439, 440, 441, 443}, 440, 16); }

// Pluck: odd harmonics (a soft square) whose brightness and level decay quickly.
// 50 samples a period: 441 Hz.
Sound Pluck() {
  Sound s;
  s.frequency = kSynthRate / 50.0;
  for (size_t i = 0; i < Samples(0.45); ++i) {
    const double t = Time(i);
    const double cutoff = 2.0 + 20.0 * std::exp(-t * 14.0);
    double sum = 0;
    for (int h = 1; h * s.frequency < kSynthRate / 2.0; h += 2)
      sum += std::sin(kTwoPi * h * s.frequency * t) / h / (1.0 + std::pow(h / cutoff, 3.0));
    s.pcm.push_back(static_cast<float>(sum * std::exp(-t * 7.0)));
  }
  return s;
}

// Bell: two-operator FM with a modulator at 3.5 times the carrier and a fading index.
Sound Bell() {
  Sound s;
  s.frequency = 880;
  for (size_t i = 0; i < Samples(1.6); ++i) {
    const double t = Time(i);
    const double index = 2.5 * std::exp(-t * 4.0);
    const double tone = std::sin(kTwoPi * 880 * t + index * std::sin(kTwoPi * 3080 * t));
    s.pcm.push_back(static_cast<float>(tone * std::exp(-t * 3.2) * std::min(1.0, t / 0.002)));
  }
  return s;
}

// Riser: noise through a band that opens over one pattern, with a rising whistle.
Sound Riser() {
  Sound s;
  Rng rng(1012);
  LowPass low, lower;
  const double length = 2.9;
  double phase = 0;
  for (size_t i = 0; i < Samples(length); ++i) {
    const double t = Time(i), p = t / length;
    const double noise = rng.Uniform() * 2 - 1;
    const double band = low(noise, 0.02 + 0.6 * p * p) - lower(noise, 0.01 + 0.1 * p * p);
    phase += kTwoPi * (200.0 + 1400.0 * p * p) / kSynthRate;
    const double fadeEnd = std::min(1.0, (length - t) / 0.03);
    s.pcm.push_back(static_cast<float>((band * 2.0 + std::sin(phase) * 0.15) * std::pow(p, 1.5) * fadeEnd));
  }
  return s;
}

// Impact: a deep falling boom with a thump of noise on top and a dark tail.
Sound Impact() {
  Sound s;
  Rng rng(1013);
  LowPass tail;
  double phase = 0;
  for (size_t i = 0; i < Samples(1.8); ++i) {
    const double t = Time(i);
    phase += kTwoPi * (30.0 + 70.0 * std::exp(-t * 6.0)) / kSynthRate;
    const double noise = rng.Uniform() * 2 - 1;
    const double boom = std::sin(phase) * std::exp(-t * 2.2);
    const double rumble = tail(noise, 0.05) * std::exp(-t * 3.0) * 1.5;
    s.pcm.push_back(static_cast<float>(std::tanh(1.5 * boom + rumble + noise * std::exp(-t * 60.0) * 0.6)));
  }
  return s;
}

// Sub: a pure sine, 400 samples a period (55.125 Hz), looped from the start.
Sound Sub() {
  Sound s;
  s.frequency = kSynthRate / 400.0;
  s.loopLength = 400 * 8;
  for (size_t i = 0; i < s.loopLength; ++i) s.pcm.push_back(static_cast<float>(std::sin(kTwoPi * s.frequency * Time(i))));
  return s;
}

XmEnvelope Envelope(std::vector<XmEnvelopePoint> points, int sustain) {
  XmEnvelope envelope;
  envelope.points = std::move(points);
  envelope.sustainPoint = sustain;
  return envelope;
}

XmInstrument MakeInstrument(const std::string& name, const Sound& sound, int volume,
                            const XmEnvelope* envelope = nullptr) {
  XmInstrument instrument;
  instrument.name = name;
  XmSample& sample = instrument.sample;
  sample.name = name;
  sample.bits = 16;
  float peak = 1e-6f;
  for (float v : sound.pcm) peak = std::max(peak, std::fabs(v));
  for (float v : sound.pcm) sample.pcm.push_back(static_cast<int16_t>(std::lround(v / peak * 32000.0f)));
  if (sound.loopLength > 0) {
    sample.loop = XmLoop::kForward;
    sample.loopStart = static_cast<uint32_t>(sound.loopStart);
    sample.loopLength = static_cast<uint32_t>(sound.loopLength);
  }
  sample.volume = static_cast<uint8_t>(volume);
  const Tuning tuning = TuningFor(kSynthRate, sound.frequency);
  sample.relativeNote = static_cast<int8_t>(tuning.relativeNote);
  sample.finetune = static_cast<int8_t>(tuning.finetune);
  if (envelope != nullptr) {
    instrument.hasVolumeEnvelope = true;
    instrument.volumeEnvelope = *envelope;
  }
  return instrument;
}

}  // namespace

Tuning TuningFor(double rate, double frequency) {
  // At C-4 with no tuning the module plays a sample at 8363 Hz. A tone of
  // `frequency` recorded at `rate` must sound 9 semitones below A-4 (440 Hz) there.
  const double semitones = frequency > 0 ? 12.0 * std::log2(440.0 * rate / (frequency * 8363.0)) - 9.0
                                         : 12.0 * std::log2(rate / 8363.0);
  Tuning tuning;
  tuning.relativeNote = static_cast<int>(std::lround(semitones));
  tuning.finetune = std::clamp(static_cast<int>(std::lround((semitones - tuning.relativeNote) * 128.0)), -128, 127);
  return tuning;
}

std::vector<XmInstrument> SynthesiseInstruments() {
  // Envelope ticks last 2.5 / 164 s (about 15 ms) at the tune's tempo.
  const XmEnvelope pad = Envelope({{0, 0}, {40, 64}, {110, 0}}, 1);
  const XmEnvelope lead = Envelope({{0, 0}, {2, 64}, {10, 48}, {30, 0}}, 2);
  const XmEnvelope bass = Envelope({{0, 64}, {6, 56}, {10, 0}}, 1);
  const XmEnvelope sub = Envelope({{0, 64}, {16, 0}}, 0);
  return {
      MakeInstrument("kick", Kick(), 64),
      MakeInstrument("snare", Snare(), 52),
      MakeInstrument("clap", Clap(), 48),
      MakeInstrument("closed hat", Hat(0.07, 60.0, 1004), 28),
      MakeInstrument("open hat", Hat(0.4, 7.0, 1005), 24),
      MakeInstrument("crash", Crash(), 36),
      MakeInstrument("bass", Bass(), 46, &bass),
      MakeInstrument("pad", Pad(), 26, &pad),
      MakeInstrument("lead", Lead(), 30, &lead),
      MakeInstrument("pluck", Pluck(), 30),
      MakeInstrument("bell", Bell(), 30),
      MakeInstrument("riser", Riser(), 34),
      MakeInstrument("impact", Impact(), 60),
      MakeInstrument("sub", Sub(), 56, &sub),
  };
}
