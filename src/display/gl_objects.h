// The OpenGL objects alive in the current context, counted by asking the driver
// about every name it has given out so far: a measurement that trusts none of
// our own bookkeeping, for finding leaks in long runs (the soak of the live
// show). It asks the driver itself, beneath our GL 1.1 layer when that runs.
#pragma once

struct GLObjectCounts {
  // -1 where the context has no such objects (display lists in OpenGL ES).
  int textures = -1;
  int displayLists = -1;
  int buffers = -1;
};

// Needs the current context; costs one query per name given out so far.
GLObjectCounts CountLiveGLObjects();
