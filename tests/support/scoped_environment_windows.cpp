// The C runtime's call, which also sets the process's environment that the
// system's own calls read; an empty value removes the variable.
#include <cstdlib>

#include "support/scoped_environment.h"

void PutEnvironmentVariable(const char* name, const char* value) { _putenv_s(name, value != nullptr ? value : ""); }
