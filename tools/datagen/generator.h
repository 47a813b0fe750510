// The generator's steps in order, and the writing of the finished data set.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data_set.h"

struct GeneratorStep {
  const char* name;
  void (*make)(DataSet& data);
};

// Pictures, music and scenes: every step that adds files to the data set.
const std::vector<GeneratorStep>& GeneratorSteps();

// The data set as one "XDA " archive, each folder a nested archive; empty with
// `*error` set when it cannot be packed.
std::vector<uint8_t> PackDataSet(const DataSet& data, std::string* error);

// Writes `out`/res/, `out`/res.vnt and `out`/res-contact.png; false with `*error` set.
bool WriteDataSet(const DataSet& data, const std::filesystem::path& out, std::string* error);
