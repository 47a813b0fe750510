/*
 * Saves the variable's earlier value, if there was one, before setting it; the destructor restores
 * that value or removes the variable.
 */
#include "support/scoped_environment.h"

#include <cstdlib>

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
  if (const char* old = std::getenv(name)) {
    old_ = old;
    hadOld_ = true;
  }
  PutEnvironmentVariable(name, value);
}

ScopedEnvironment::~ScopedEnvironment() { PutEnvironmentVariable(name_.c_str(), hadOld_ ? old_.c_str() : nullptr); }
