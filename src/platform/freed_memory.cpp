// glibc keeps large freed blocks inside its heap once it has seen blocks of that
// size come and go (its mmap threshold rises with them), and gives back only the
// heap's free top by itself: malloc_trim also releases the free pages between
// blocks in use, in every arena.
#include "platform/freed_memory.h"

#include <malloc.h>

namespace platform {

void ReturnFreedMemory() { malloc_trim(0); }

}  // namespace platform
