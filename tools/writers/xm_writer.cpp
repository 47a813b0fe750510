// The .xm writer: header, packed patterns, instruments with one delta-coded
// sample each, laid out as FastTracker 2 version 1.04 reads them.
#include "writers/xm_writer.h"

#include "io/little_endian.h"

namespace {

// This is the 4 bytes of this field plus eight 16-bit fields plus the 256-byte order table: 4 + 16
// + 256 = 276.
constexpr uint32_t kModuleHeaderSize = 276;     // counted from the size field itself
// Fields written come to 241 bytes, and the resize in AppendInstrumentHeader pads the remaining 22
// with zeros.
constexpr uint32_t kInstrumentHeaderSize = 263; // FastTracker 2's own, reserved bytes included
// 4 + 4 + 4 (length, loop start, loop length) + 6 single bytes + the 22-byte name = 40.
constexpr uint32_t kSampleHeaderSize = 40;
constexpr size_t kEnvelopePointLimit = 12;
// These bits combine in the instrument's volume envelope type byte.
constexpr int kEnvelopeOn = 1, kEnvelopeSustain = 2, kEnvelopeLoop = 4;
constexpr uint8_t kSixteenBitFlag = 0x10;
// The top bit of a lead byte marks a packed cell.
constexpr uint8_t kPackedCell = 0x80;

std::string ValidateHeader(const XmModule& module) {
  if (module.channels < 1 || module.channels > 32) return "channel count must be 1 to 32";
  if (module.speed < 1 || module.speed > 31) return "speed must be 1 to 31";
  if (module.bpm < 32 || module.bpm > 255) return "BPM must be 32 to 255";
  // The order count is written as 16 bits, and the order table is always 256 bytes wide.
  if (module.orders.empty() || module.orders.size() > 256) return "order table must hold 1 to 256 entries";
  if (module.patterns.empty() || module.patterns.size() > 256) return "there must be 1 to 256 patterns";
  if (module.instruments.size() > 128) return "at most 128 instruments";
  // The restart position must index an existing order entry.
  if (module.restartPosition < 0 || static_cast<size_t>(module.restartPosition) >= module.orders.size()) {
    return "restart position lies outside the order table";
  }
  // Each order value is a pattern index.
  for (uint8_t order : module.orders) {
    if (order >= module.patterns.size()) return "order table names a missing pattern";
  }
  return {};
}

std::string ValidatePattern(const XmModule& module, const XmPattern& pattern) {
  if (pattern.rows < 1 || pattern.rows > 256) return "a pattern must have 1 to 256 rows";
  // For example, 64 rows on 4 channels need exactly 256 cells.
  if (pattern.cells.size() != static_cast<size_t>(pattern.rows) * module.channels) {
    return "a pattern must hold rows x channels cells";
  }
  for (const XmCell& cell : pattern.cells) {
    if (cell.note > kXmKeyOff) return "note out of range";
    // Instruments are 1-based, so with 3 instruments the values 0 to 3 pass.
    if (cell.instrument > module.instruments.size()) return "cell names a missing instrument";
  }
  return {};
}

std::string ValidateSample(const XmSample& sample) {
  if (sample.bits != 8 && sample.bits != 16) return "sample bits must be 8 or 16";
  // Only the low byte of each delta is written for 8-bit samples, so values must fit a signed
  // byte.
  if (sample.bits == 8) {
    for (int16_t value : sample.pcm) {
      if (value < -128 || value > 127) return "8-bit sample value out of range";
    }
  }
  if (sample.volume > 64) return "sample volume must be 0 to 64";
  // The loop is checked only when looping is on. The 64-bit sum cannot wrap. With 100 values,
  // start 90 and length 10 fit, but length 11 does not.
  if (sample.loop != XmLoop::kNone &&
      (sample.loopLength == 0 || uint64_t{sample.loopStart} + sample.loopLength > sample.pcm.size())) {
    return "sample loop lies outside the sample";
  }
  return {};
}

bool IsPointIndex(int index, const XmEnvelope& envelope) {
  // -1 means no point.
  return index >= -1 && index < static_cast<int>(envelope.points.size());
}

std::string ValidateEnvelope(const XmEnvelope& envelope) {
  if (envelope.points.empty() || envelope.points.size() > kEnvelopePointLimit) {
    return "an envelope must have 1 to 12 points";
  }
  for (size_t i = 0; i < envelope.points.size(); ++i) {
    if (envelope.points[i].value > 64) return "envelope value must be 0 to 64";
    if (i > 0 && envelope.points[i].tick <= envelope.points[i - 1].tick) {
      return "envelope ticks must rise";
    }
  }
  // Loop start and loop end must be both -1 or both set, with start not past end. The sustain
  // point is independent of them.
  if (!IsPointIndex(envelope.sustainPoint, envelope) || !IsPointIndex(envelope.loopStart, envelope) ||
      !IsPointIndex(envelope.loopEnd, envelope) || (envelope.loopStart < 0) != (envelope.loopEnd < 0) ||
      envelope.loopStart > envelope.loopEnd) {
    return "envelope sustain or loop names a missing point";
  }
  return {};
}

std::string ValidateInstrument(const XmInstrument& instrument) {
  if (instrument.fadeout > 0xFFF) return "fadeout must be 0 to 0xFFF";
  // Envelope contents are validated only when the envelope is used.
  if (instrument.hasVolumeEnvelope) {
    if (std::string fault = ValidateEnvelope(instrument.volumeEnvelope); !fault.empty()) return fault;
  }
  return ValidateSample(instrument.sample);
}

void AppendHeader(std::vector<uint8_t>& out, const XmModule& module) {
  le::AppendFixed(out, std::string("Extended Module: "), 17);
  le::AppendFixed(out, module.name, 20);
  le::Append8(out, 0x1A);
  le::AppendFixed(out, std::string("Vantaris XM writer"), 20);
  // 0x0104 is version 1.04.
  le::Append16(out, 0x0104);
  le::Append32(out, kModuleHeaderSize);
  le::Append16(out, static_cast<uint16_t>(module.orders.size()));
  le::Append16(out, static_cast<uint16_t>(module.restartPosition));
  le::Append16(out, static_cast<uint16_t>(module.channels));
  le::Append16(out, static_cast<uint16_t>(module.patterns.size()));
  le::Append16(out, static_cast<uint16_t>(module.instruments.size()));
  // Bit 0 of the flags selects the linear frequency table.
  le::Append16(out, module.linearFrequencies ? 1 : 0);
  le::Append16(out, static_cast<uint16_t>(module.speed));
  le::Append16(out, static_cast<uint16_t>(module.bpm));
  le::AppendFixed(out, module.orders, 256);
}

// FastTracker 2's packing: a lead byte with the top bit set says which of the
// five fields follow; a cell with all five is stored plainly.
void AppendCell(std::vector<uint8_t>& out, const XmCell& cell) {
  // Example: note 49 with instrument 1 and nothing else gives mask 0x03, so the bytes are 0x83,
  // 49, 1. An empty cell is the lone byte 0x80.
  const uint8_t fields[5] = {cell.note, cell.instrument, cell.volume, cell.effect, cell.param};
  uint8_t mask = 0;
  for (int i = 0; i < 5; ++i) {
    if (fields[i] != 0) mask |= static_cast<uint8_t>(1 << i);
  }
  // A plain cell starts with its note, which validation keeps at 97 or below. Its top bit is
  // therefore clear, and the reader can tell it from a lead byte.
  if (mask != 0x1F) out.push_back(kPackedCell | mask);
  for (int i = 0; i < 5; ++i) {
    if (mask == 0x1F || (mask & (1 << i))) out.push_back(fields[i]);
  }
}

void AppendPattern(std::vector<uint8_t>& out, const XmPattern& pattern) {
  std::vector<uint8_t> packed;
  for (const XmCell& cell : pattern.cells) AppendCell(packed, cell);
  // 4 (this length) + 1 (packing type) + 2 (rows) + 2 (packed size) = 9.
  le::Append32(out, 9);  // pattern header length
  le::Append8(out, 0);   // packing type
  le::Append16(out, static_cast<uint16_t>(pattern.rows));
  // The packed size fits 16 bits: at most 256 rows × 32 channels × 5 bytes = 40960.
  le::Append16(out, static_cast<uint16_t>(packed.size()));
  out.insert(out.end(), packed.begin(), packed.end());
}

uint8_t EnvelopeFlags(const XmInstrument& instrument) {
  if (!instrument.hasVolumeEnvelope) return 0;
  const XmEnvelope& envelope = instrument.volumeEnvelope;
  // The sustain and loop bits are set only when those indices are not -1.
  return static_cast<uint8_t>(kEnvelopeOn | (envelope.sustainPoint >= 0 ? kEnvelopeSustain : 0) |
                              (envelope.loopStart >= 0 ? kEnvelopeLoop : 0));
}

// -1 becomes 0; the flag bits alone tell whether sustain and loop are used.
uint8_t PointIndexByte(int index) { return static_cast<uint8_t>(index < 0 ? 0 : index); }

void AppendVolumeEnvelope(std::vector<uint8_t>& out, const XmInstrument& instrument) {
  const auto& points = instrument.volumeEnvelope.points;
  // All 12 slots (48 bytes) are always written, and unused ones are zero.
  for (size_t i = 0; i < kEnvelopePointLimit; ++i) {
    const bool used = instrument.hasVolumeEnvelope && i < points.size();
    le::Append16(out, used ? points[i].tick : 0);
    le::Append16(out, used ? points[i].value : 0);
  }
}

void AppendInstrumentHeader(std::vector<uint8_t>& out, const XmInstrument& instrument) {
  const XmEnvelope& envelope = instrument.volumeEnvelope;
  const size_t start = out.size();
  le::Append32(out, kInstrumentHeaderSize);
  le::AppendFixed(out, instrument.name, 22);
  le::Append8(out, 0);   // instrument type
  le::Append16(out, 1);  // one sample
  le::Append32(out, kSampleHeaderSize);
  // This 96-byte note-to-sample map is all zero.
  out.insert(out.end(), 96, 0);  // every note plays sample 0
  AppendVolumeEnvelope(out, instrument);
  out.insert(out.end(), 48, 0);  // no panning envelope
  le::Append8(out, instrument.hasVolumeEnvelope ? static_cast<uint8_t>(envelope.points.size()) : 0);
  le::Append8(out, 0);  // panning envelope points
  le::Append8(out, PointIndexByte(envelope.sustainPoint));
  le::Append8(out, PointIndexByte(envelope.loopStart));
  le::Append8(out, PointIndexByte(envelope.loopEnd));
  out.insert(out.end(), 3, 0);  // panning sustain and loop
  le::Append8(out, EnvelopeFlags(instrument));
  out.insert(out.end(), 5, 0);  // panning envelope type, vibrato type/sweep/depth/rate
  le::Append16(out, instrument.fadeout);
  // The fields above come to 241 bytes, so 22 reserved zero bytes make up 263.
  out.resize(start + kInstrumentHeaderSize, 0);  // reserved
}

void AppendSampleHeader(std::vector<uint8_t>& out, const XmSample& sample) {
  // `width` is 1 byte per value for 8 bits and 2 for 16.
  const uint32_t width = sample.bits / 8;
  const bool looped = sample.loop != XmLoop::kNone;
  // Lengths are in bytes: 1000 16-bit values give 2000.
  le::Append32(out, static_cast<uint32_t>(sample.pcm.size()) * width);
  le::Append32(out, looped ? sample.loopStart * width : 0);
  le::Append32(out, looped ? sample.loopLength * width : 0);
  le::Append8(out, sample.volume);
  le::Append8(out, static_cast<uint8_t>(sample.finetune));
  // Loop type goes in the low bits and 0x10 marks 16-bit data; a ping-pong 16-bit sample gives
  // 0x12.
  le::Append8(out, static_cast<uint8_t>(static_cast<uint8_t>(sample.loop) | (width == 2 ? kSixteenBitFlag : 0)));
  le::Append8(out, sample.panning);
  le::Append8(out, static_cast<uint8_t>(sample.relativeNote));
  le::Append8(out, 0);  // reserved
  le::AppendFixed(out, sample.name, 22);
}

// Sample data is stored as differences between neighbouring values.
void AppendSampleData(std::vector<uint8_t>& out, const XmSample& sample) {
  // Starting from 0 makes the first delta equal to the first value.
  int16_t previous = 0;
  for (int16_t value : sample.pcm) {
    // The difference is taken in int and then wraps to 16 bits. From 32767 to -32768 the delta is
    // 0x0001, and for 8-bit data only the low byte is kept, so decoding by adding with wraparound
    // restores each value.
    const auto delta = static_cast<uint16_t>(value - previous);
    if (sample.bits == 16) {
      le::Append16(out, delta);
    } else {
      le::Append8(out, static_cast<uint8_t>(delta));
    }
    previous = value;
  }
}

}  // namespace

// Checks run in order (header, then patterns, then instruments), and the first fault found is
// returned.
std::string ValidateXm(const XmModule& module) {
  if (std::string fault = ValidateHeader(module); !fault.empty()) return fault;
  for (const XmPattern& pattern : module.patterns) {
    if (std::string fault = ValidatePattern(module, pattern); !fault.empty()) return fault;
  }
  for (const XmInstrument& instrument : module.instruments) {
    if (std::string fault = ValidateInstrument(instrument); !fault.empty()) return fault;
  }
  return {};
}

std::vector<uint8_t> EncodeXm(const XmModule& module) {
  // Validation comes first, so every narrowing cast in the writers below fits.
  if (!ValidateXm(module).empty()) return {};
  std::vector<uint8_t> out;
  AppendHeader(out, module);
  for (const XmPattern& pattern : module.patterns) AppendPattern(out, pattern);
  // Each instrument is followed directly by its one sample's header and then its data.
  for (const XmInstrument& instrument : module.instruments) {
    AppendInstrumentHeader(out, instrument);
    AppendSampleHeader(out, instrument.sample);
    AppendSampleData(out, instrument.sample);
  }
  return out;
}
