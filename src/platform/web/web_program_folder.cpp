// A page's program has no folder of its own: its data lies in the working
// folder of the page's file system, where the page puts it.
#include "platform/program_folder.h"

namespace platform {

std::string ProgramFolder() { return {}; }

}  // namespace platform
