/*
 * Overwrites any existing value (third argument 1), or unsets the variable.
 */
#include <cstdlib>

#include "support/scoped_environment.h"

void PutEnvironmentVariable(const char* name, const char* value) {
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}
