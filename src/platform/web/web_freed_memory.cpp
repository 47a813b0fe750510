// A WebAssembly memory never shrinks: freed pages stay the page's to reuse.
#include "platform/freed_memory.h"

namespace platform {

void ReturnFreedMemory() {}

}  // namespace platform
