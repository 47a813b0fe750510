// The contact sheet: every picture of the data set as a thumbnail with its file
// name under it, in one PNG for review.
#pragma once

#include <cstdint>
#include <vector>

#include "data_set.h"

std::vector<uint8_t> ContactSheet(const DataSet& data);
