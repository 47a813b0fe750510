// Giving memory the program has freed back to the system.
//
// Pictures are decoded into large buffers that live for a moment; the C library
// may keep such blocks inside its heap, between blocks still in use, where the
// pages stay resident after they are freed. A caller that has just let go of a
// large set of objects (the whole tree of stages, on a seek) asks for those pages
// to be handed back, so that the resident size follows what is in use.
#pragma once

namespace platform {

// Hands the free pages of the C library's heap back to the system; where the
// system's heap does this by itself, nothing is done.
void ReturnFreedMemory();

}  // namespace platform
