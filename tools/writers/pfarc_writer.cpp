// Packing and unpacking "PFARC1" music containers.
#include "writers/pfarc_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "io/little_endian.h"
#include "io/pfarc_format.h"

std::vector<uint8_t> EncodePfarc(const std::vector<uint8_t>& module) {
  // compressBound gives the worst-case packed size. compress2 lowers packedSize to the real size,
  // and the resize trims the tail while keeping the header bytes.
  uLongf packedSize = compressBound(static_cast<uLong>(module.size()));
  std::vector<uint8_t> out(pfarc::kHeaderSize + packedSize);
  compress2(out.data() + pfarc::kHeaderSize, &packedSize, module.data(), static_cast<uLong>(module.size()),
            Z_BEST_COMPRESSION);
  out.resize(pfarc::kHeaderSize + packedSize);
  // The header is filled in after compression because the packed size is known only then.
  std::memcpy(out.data(), pfarc::kMagic, pfarc::kMagicSize);
  le::Put32(out.data() + pfarc::kUnpackedSizeField, static_cast<uint32_t>(module.size()));
  le::Put32(out.data() + pfarc::kPackedSizeField, static_cast<uint32_t>(packedSize));
  pfarc::Scramble(out.data() + pfarc::kHeaderSize, packedSize);
  return out;
}

bool DecodePfarc(const std::vector<uint8_t>& container, std::vector<uint8_t>* module, std::string* error) {
  if (container.size() < pfarc::kHeaderSize ||
      std::memcmp(container.data(), pfarc::kMagic, pfarc::kMagicSize) != 0) {
    *error = "not a PFARC1 container";
    return false;
  }
  const uint32_t unpackedSize = le::Read32(container.data() + pfarc::kUnpackedSizeField);
  const uint32_t packedSize = le::Read32(container.data() + pfarc::kPackedSizeField);
  // The subtraction cannot wrap, because the first check ensures the container holds at least a
  // header.
  if (packedSize > container.size() - pfarc::kHeaderSize) {
    *error = "payload shorter than the header says";
    return false;
  }
  if (!pfarc::PlausibleSizes(unpackedSize, packedSize)) {
    *error = "unpacked size impossible for the payload";
    return false;
  }
  std::vector<uint8_t> payload(container.begin() + pfarc::kHeaderSize,
                               container.begin() + pfarc::kHeaderSize + packedSize);
  // The same Scramble call used when packing turns the payload back into compressed bytes.
  pfarc::Scramble(payload.data(), payload.size());
  // The buffer gets at least one byte, so data() has storage even for an empty module; the exact
  // size is set after inflating.
  module->resize(std::max<uint32_t>(unpackedSize, 1));
  if (!pfarc::Inflate(payload.data(), payload.size(), module->data(), unpackedSize)) {
    *error = "payload does not decompress to the unpacked size";
    return false;
  }
  module->resize(unpackedSize);
  return true;
}
