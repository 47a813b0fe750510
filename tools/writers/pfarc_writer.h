// "PFARC1" music containers for the `pfarc` tool, the data-set generator and the
// tests: a module compressed with zlib, every compressed byte XORed with 0xA5,
// behind the 14-byte header; and the way back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The container holding `module` (deterministic: zlib at its best level).
std::vector<uint8_t> EncodePfarc(const std::vector<uint8_t>& module);

// The module inside `container`, or false with `*error` set: a wrong magic, a
// payload shorter than its header says, or one that does not decompress to
// exactly the unpacked size.
bool DecodePfarc(const std::vector<uint8_t>& container, std::vector<uint8_t>* module, std::string* error);
