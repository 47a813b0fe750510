// Whole files in and out, for the command-line tools.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The whole content of `path`; false with `*error` set when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>* bytes, std::string* error);

// Writes `bytes` as the whole of `path`; false with `*error` set on failure.
bool WriteWholeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* error);
