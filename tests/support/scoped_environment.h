// An environment variable set for the lifetime of the object, and given back
// its old value (or removed) afterwards. Set through the system's own calls, so
// that a library reading the environment (SDL) sees it too.
#pragma once

#include <string>

class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_, old_;
  bool hadOld_ = false;
};

// The one call that differs by system (scoped_environment_posix.cpp,
// scoped_environment_windows.cpp): sets `name`, or removes it when `value` is null.
void PutEnvironmentVariable(const char* name, const char* value);
