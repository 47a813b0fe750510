// The Windows heap decommits large free ranges by itself; there is nothing to ask.
#include "platform/freed_memory.h"

namespace platform {

void ReturnFreedMemory() {}

}  // namespace platform
