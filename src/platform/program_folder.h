// Where the running program lies, so that it can find what was installed with it.
#pragma once

#include <string>

namespace platform {

// The folder of the program's executable, symbolic links resolved, in UTF-8 and
// ending in the system's separator ('/', on Windows '\\'); empty when the
// system cannot say.
std::string ProgramFolder();

}  // namespace platform
