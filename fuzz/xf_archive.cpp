// Fuzzes XF's archive reading with raw bytes: the input is the archive file
// "fuzz.vnt" itself (see support/xf_agreement.h for what must hold).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/xf_agreement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  xf_agreement::OpenArchive(std::vector<uint8_t>(data, data + size));
  return 0;
}
