// Holds an argument vector for the options while a test runs.
#pragma once

#include <string>
#include <vector>

#include "base/options.h"

class Arguments {
 public:
  explicit Arguments(std::vector<std::string> args) : strings_(std::move(args)) {
    for (auto& s : strings_) pointers_.push_back(s.data());
    SetArguments(static_cast<int>(pointers_.size()), pointers_.data());
  }
  ~Arguments() { SetArguments(0, nullptr); }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};
